#pragma once
#include <string>

#include "engine/ui/web_view.h"

// The game's web view: the engine's view over a rectangle, whose addresses open the desktop's way
// (WebLinks::Open), since this client shows pages only as text.
class WebViewObject : public engine::WebView {
public:
    void LoadURL(const std::string& address) override;
};
