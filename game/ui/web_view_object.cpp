#include "game/ui/web_view_object.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/ui/web_links.h"

void WebViewObject::LoadURL(const std::string& address) {
    url_ = address;
    WebLinks::Open(address);
}

void WebViewObject::SetVisibility(bool visible, bool /*withTransition*/, float seconds) {
    visible_ = visible;
    transitionSeconds_ = seconds;
}

void WebViewObject::RequestClose() {
    if (onCloseRequested && onCloseRequested()) engine::Destroy(gameObject());
}
