#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"

// Stands in for the platform's embedded web view, which a desktop client does not have: it keeps
// what it was asked (the address, the scroll bars, the spinner, its visibility), and loading an
// address opens it the desktop's way (WebLinks::Open).
class WebViewObject : public engine::Component {
public:
    // Asked when the platform wants the view closed (its back gesture); true lets it close.
    std::function<bool()> onCloseRequested;
    bool verticalScrollbar = true;
    bool horizontalScrollbar = true;
    bool spinnerWhileLoading = false;

    const std::string& url() const { return url_; }
    bool visible() const { return visible_; }
    float transitionSeconds() const { return transitionSeconds_; }

    void LoadURL(const std::string& address);
    void SetVisibility(bool visible, bool withTransition, float seconds);
    // The platform's back gesture: the view goes when the owner allows it.
    void RequestClose();

private:
    std::string url_;
    bool visible_ = false;
    float transitionSeconds_ = 0;
};
