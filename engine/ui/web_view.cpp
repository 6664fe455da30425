/*
 * Turns HTML into plain text and shows it on a label, or shows a bare address in its place.
 * PageText walks the markup once, decoding character references in text and in link addresses, and
 * leaves the white space for Tidy to settle at the end. Both loaders finish in ShowText, which
 * makes the label when there is none and otherwise reuses it. Visibility is kept in the view as
 * well as on the label, so it can be set before or after a load; loading alone does not reveal a
 * hidden view.
 */
#include "engine/ui/web_view.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/data/file_io.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Works byte by byte and keeps the length, so a position found in the result is also valid in the
// original text. Attribute and PageText rely on that. The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void AppendUtf8(std::string& out, uint32_t code) {
    // Zero, surrogates and values past the Unicode range become the replacement character U+FFFD,
    // so the output stays valid UTF-8. As an example of the encoding below, 0xE9 takes the
    // two-byte branch and gives C3 A9.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Text with its character references decoded; an unknown one stays as written.
std::string DecodeEntities(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const auto end = text.find(';', i);
        // At most nine characters may stand between the ampersand and the semicolon, so a stray
        // ampersand does not pair with a semicolon far away. Only the ampersand is copied here;
        // the loop then copies what follows as ordinary text.
        if (end == std::string_view::npos || end - i > 10) {
            out += '&';
            continue;
        }
        const std::string name = Lower(text.substr(i + 1, end - i - 1));
        std::optional<uint32_t> code;
        if (name == "amp") code = '&';
        else if (name == "lt") code = '<';
        else if (name == "gt") code = '>';
        else if (name == "quot") code = '"';
        else if (name == "apos") code = '\'';
        else if (name == "nbsp") code = ' ';
        else if (name.size() > 1 && name[0] == '#') {
            // The name is already in lower case, so an upper-case X works too: "#X41" leaves the
            // digits "41", read in base 16 as 65, the letter A. The checks on the digits keep
            // std::stoul from throwing, and seven of them fit in 32 bits even in hexadecimal.
            const bool hex = name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            if (!digits.empty() && digits.size() <= 7 &&
                digits.find_first_not_of(hex ? "0123456789abcdef" : "0123456789") == std::string::npos)
                code = static_cast<uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
        }
        if (!code) {
            out += '&';
            continue;
        }
        AppendUtf8(out, *code);
        // Moves to the semicolon, which the loop then steps over. Decoded output is not scanned
        // again, so "&amp;lt;" gives "&lt;" and not "<".
        i = end;
    }
    return out;
}

// The value of an attribute in a tag's text ("a href=\"x\""), decoded; empty when it has none.
std::string Attribute(std::string_view tag, std::string_view name) {
    const std::string lower = Lower(tag);
    std::size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        // A match counts only with white space before it and an equals sign after it, so
        // "data-href" is not taken for "href". The name must be passed in lower case, since it is
        // sought in the lowered tag.
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        std::size_t i = at + name.size();
        while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i]))) ++i;
        if (!starts || i >= lower.size() || lower[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i]))) ++i;
        if (i >= lower.size()) return {};
        // The value is cut from the original tag, not the lowered copy, because addresses can
        // depend on case. A quote that is never closed takes the rest of the tag.
        if (tag[i] == '"' || tag[i] == '\'') {
            const auto close = tag.find(tag[i], i + 1);
            return DecodeEntities(tag.substr(i + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                     : close - i - 1));
        }
        const auto end = tag.find_first_of(" \t\r\n>", i);
        return DecodeEntities(tag.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    }
    return {};
}

// Collapses runs of white space to one space, keeping line feeds (one blank line at most).
std::string Tidy(const std::string& text) {
    std::string out;
    bool space = false;
    int feeds = 0;
    for (char c : text) {
        if (c == '\n') {
            space = false;
            if (feeds < 2 && !out.empty()) out += '\n';
            ++feeds;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        // The space is written only once a visible character follows, and not after a line feed,
        // so lines neither start nor end with one. "a  \n\n\n b" becomes "a\n\nb": the third feed
        // is dropped and so is the space before b.
        if (space && feeds == 0 && !out.empty()) out += ' ';
        space = false;
        feeds = 0;
        out += c;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

std::string WebView::PageText(std::string_view html) {
    std::string text;
    std::string pendingLink;  // the address shown after the link's text
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            const auto next = html.find('<', i);
            // Decoding happens after the split at '<', so "&lt;b&gt;" shows as "<b>" and is not
            // mistaken for a tag.
            text += DecodeEntities(html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
            i = next == std::string_view::npos ? html.size() : next;
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            const auto end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const auto close = html.find('>', i);
        if (close == std::string_view::npos) break;  // an unfinished tag shows nothing
        const std::string_view tag = html.substr(i + 1, close - i - 1);
        i = close + 1;
        const bool ending = !tag.empty() && tag[0] == '/';
        // The name ends at white space or a slash, so "br/" gives "br". Without either, the count
        // stays huge and substr takes all that is left.
        std::string name = Lower(tag.substr(ending ? 1 : 0, tag.find_first_of(" \t\r\n/", ending ? 1 : 0) -
                                                                (ending ? 1 : 0)));
        if (!ending && (name == "script" || name == "style")) {
            // Never run, never shown: everything up to the element's end goes.
            const std::string lower = Lower(html.substr(i));
            const auto end = lower.find("</" + name);
            const auto endClose = end == std::string::npos ? std::string::npos : lower.find('>', end);
            // The positions were found in a copy that starts at i, hence the addition. An element
            // that is never closed swallows the rest of the page.
            i = endClose == std::string::npos ? html.size() : i + endClose + 1;
            continue;
        }
        // Opening and closing tags both add a feed, so "<p>A</p><p>B</p>" ends up as A, one blank
        // line, B; Tidy removes the outer feeds.
        if (name == "br" || name == "p" || name == "div" || name == "li" || name == "tr" || name == "h1" ||
            name == "h2" || name == "h3" || name == "body")
            text += '\n';
        if (name == "a") {
            if (!ending) {
                // A link without an address stores an empty string, which also drops the address
                // of an earlier link that was never closed.
                pendingLink = Attribute(tag, "href");
            } else if (!pendingLink.empty()) {
                text += " (" + pendingLink + ")";
                pendingLink.clear();
            }
        }
    }
    return Tidy(text);
}

void WebView::LoadHTML(std::string html, std::string baseUrl) {
    html_ = std::move(html);
    baseUrl_ = std::move(baseUrl);
    // A view holds either a page or an address: this clears the address, and LoadURL clears the
    // page.
    url_.clear();
    pageText_ = PageText(html_);
    ShowText();
    const std::string file = Settings::GetString("webViewFile");
    // A failed write is only logged, as the page is already on the label by then.
    if (!file.empty() && !WriteTextFileAtomic(file, html_, 0600)) Log::Warning("Web view: the page file cannot be written");
}

void WebView::LoadURL(const std::string& address) {
    url_ = address;
    html_.clear();
    pageText_ = address;
    ShowText();
}

void WebView::ShowText() {
    auto* label = label_.Get();
    if (!label) {
        auto* go = GameObject::Create("PageText", gameObject());
        go->AddComponent<RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        label = go->AddComponent<Text>();
        // The page's own characters, never markup of the label's.
        label->SetRichText(false);
        label->SetFontSize(36);
        label->SetEnableWordWrapping(true);
        // Keeps the label out of UI raycasts, so it does not take pointer hits from what lies
        // under it.
        label->raycastTarget = false;
        label_ = label;
    }
    label->SetText(pageText_);
    label->gameObject()->SetActive(visible_);
}

// The fade and its duration are only recorded for readers of the view; the label itself switches
// at once.
void WebView::SetVisibility(bool visible, bool fade, float seconds) {
    visible_ = visible;
    fade_ = fade;
    transitionSeconds_ = seconds;
    if (auto* label = label_.Get()) label->gameObject()->SetActive(visible_);
}

void WebView::RequestClose() {
    // Without a callback, or when it returns false, the view stays. Otherwise the whole object
    // goes, not just this component.
    if (onCloseRequested && onCloseRequested()) Destroy(gameObject());
}

}  // namespace engine
