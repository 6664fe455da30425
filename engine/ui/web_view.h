#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Text;

// An embedded web page laid over the rectangle of its object (a RectTransform that follows the
// rectangle it is placed on). This desktop client has no browser engine: a page loaded from HTML is
// shown as its readable text on the rectangle (links with their addresses), no script ever runs,
// and when the setting "webViewFile" names a file the page's HTML is also written there (mode 0600,
// it may hold what the page shows).
class WebView : public Component {
public:
    bool verticalScrollbar = true;
    bool horizontalScrollbar = true;
    bool spinnerWhileLoading = false;
    // Asked when the platform wants the view closed (its back gesture); true lets it close.
    std::function<bool()> onCloseRequested;

    const std::string& html() const { return html_; }
    const std::string& baseUrl() const { return baseUrl_; }
    const std::string& url() const { return url_; }
    bool visible() const { return visible_; }
    bool fade() const { return fade_; }
    float transitionSeconds() const { return transitionSeconds_; }
    // The text the rectangle shows.
    const std::string& pageText() const { return pageText_; }

    // Shows the page; no base address means relative links lead nowhere.
    void LoadHTML(std::string html, std::string baseUrl = {});
    // An address: this view keeps it; subclasses hand it to the desktop.
    virtual void LoadURL(const std::string& address);
    void SetVisibility(bool visible, bool fade, float seconds);
    // The platform's back gesture: the view goes when the owner allows it.
    void RequestClose();

    // The readable text of a page: markup and the contents of script and style elements dropped,
    // entities decoded, line breaks for paragraphs and breaks, and every link as its text followed
    // by its address in brackets.
    static std::string PageText(std::string_view html);

private:
    void ShowText();

    std::string html_;
    std::string baseUrl_;
    std::string url_;
    std::string pageText_;
    Ref<Text> label_;
    bool visible_ = false;
    bool fade_ = false;
    float transitionSeconds_ = 0;
};

}  // namespace engine
