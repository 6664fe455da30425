/*
 * Loads an address in the engine's view, then records it through WebLinks.
 */
#include "game/ui/web_view_object.h"

#include "game/ui/web_links.h"

void WebViewObject::LoadURL(const std::string& address) {
    engine::WebView::LoadURL(address);
    WebLinks::Open(address);
}
