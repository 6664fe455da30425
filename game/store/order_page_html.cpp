/*
 * Builds the HTML page of a gift-card order from the server's texts. Build lays out the name, the
 * credentials and the claim instructions in that order; the first two pass through Escape, while
 * SafeInstructions rewrites the instructions tag by tag. IsWebAddress decides for credential links
 * and instruction links alike whether an address may become a target. The functions share no
 * changing state, so the page depends on the arguments alone.
 */
#include "game/store/order_page_html.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace OrderPageHtml {

namespace {

constexpr std::string_view kRedemptionUrl = "Redemption URL";
// Must be lower case, because SafeInstructions compares them with a lowered name. These tags are
// written back by name, and only "a" can carry an attribute, its href.
constexpr std::array<std::string_view, 11> kPlainTags = {"p", "br", "b", "strong", "i", "em", "u",
                                                          "ul", "ol", "li", "a"};

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, and a plain char of non-ASCII
    // text may be negative, hence the cast.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The href of an "a" tag's text, as written between double or single quotes or bare.
std::string Href(std::string_view tag) {
    // The lowered copy serves only to find the attribute. It is as long as the tag, so its
    // positions fit the tag, from which the value is cut with its letter case kept.
    const std::string lower = Lower(tag);
    auto at = lower.find("href");
    if (at == std::string::npos) return {};
    auto i = lower.find('=', at);
    if (i == std::string::npos) return {};
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size()) return {};
    if (tag[i] == '"' || tag[i] == '\'') {
        // A quoted value runs to the next quote of the same kind. Without one the result is empty,
        // which SafeInstructions turns into a link without a target.
        const auto close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return {};
        return std::string(tag.substr(i + 1, close - i - 1));
    }
    const auto end = tag.find_first_of(" \t\r\n", i);
    return std::string(tag.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
}

// Character references the address may hold, for the check only: "&amp;" and numeric ones.
std::string Unescaped(std::string_view text) {
    // The search starts over after each replacement, so nested forms collapse too: "&amp;amp;"
    // becomes "&amp;" and then "&". Each replacement shortens the text, so the loop ends.
    std::string out(text);
    std::string::size_type at;
    while ((at = out.find("&amp;")) != std::string::npos) out.replace(at, 5, "&");
    return out;
}

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. Text that
// is already escaped comes out escaped twice: "&lt;" becomes "&amp;lt;".
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

bool IsWebAddress(std::string_view address) {
    const std::string lower = Lower(address.substr(0, 8));
    const bool web = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    if (!web) return false;
    const auto host = address.substr(lower.rfind("https://", 0) == 0 ? 8 : 7);
    if (host.empty() || host[0] == '/') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

std::string SafeInstructions(std::string_view html) {
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            // Text stays as written, character references included; a stray ">" is escaped.
            const char c = html[i++];
            out += c == '>' ? std::string("&gt;") : std::string(1, c);
            continue;
        }
        const auto close = html.find('>', i);
        // A "<" that is never closed starts no tag: the rest is escaped as one piece and the loop
        // ends.
        if (close == std::string_view::npos) {
            out += Escape(html.substr(i));
            break;
        }
        const std::string_view tag = html.substr(i + 1, close - i - 1);
        const bool ending = !tag.empty() && tag[0] == '/';
        const auto nameStart = ending ? 1u : 0u;
        // The name stops at a space or slash, so "br/" gives "br" and "P class=x" gives "p".
        const auto nameEnd = tag.find_first_of(" \t\r\n/", nameStart);
        const std::string name = Lower(tag.substr(nameStart, nameEnd == std::string_view::npos ? std::string_view::npos
                                                                                                  : nameEnd - nameStart));
        if (!ending && (name == "script" || name == "style")) {
            // Positions in rest count from the character after the opening tag. For
            // "<script>x</script>b", close is 7 and endClose is 9, so i becomes 18, the "b". An
            // element that is never closed drops everything to the end.
            const std::string rest = Lower(html.substr(close + 1));
            const auto end = rest.find("</" + name);
            const auto endClose = end == std::string::npos ? std::string::npos : rest.find('>', end);
            i = endClose == std::string::npos ? html.size() : close + 1 + endClose + 1;
            continue;
        }
        const bool plain = std::find(kPlainTags.begin(), kPlainTags.end(), name) != kPlainTags.end();
        if (!plain) {
            out += Escape(html.substr(i, close + 1 - i));
        } else if (ending) {
            out += "</" + name + ">";
        } else if (name == "a") {
            const std::string href = Href(tag);
            // A link that leads nowhere safe keeps its text, not its target.
            out += IsWebAddress(Unescaped(href)) ? "<a href=\"" + Escape(Unescaped(href)) + "\">" : "<a>";
        } else {
            out += "<" + name + ">";
        }
        i = close + 1;
    }
    return out;
}

std::string Build(const Order& order, const std::optional<RewardData>& item) {
    std::string page =
        "<!DOCTYPE html><html>\n"
        "    <head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0\"></head>\n"
        "    <body>";
    std::string name = item ? item->rewardName.value_or("") : "";
    // The catalogue's name wins and the order's own is the fallback; with neither, the page has no
    // heading.
    if (name.empty()) name = order.rewardName.value_or("");
    if (!name.empty()) page += "<b>" + Escape(name) + "</b>\n";
    page += "<p>";
    // The map is sorted by label, so the rows follow the labels' order. The address check reads
    // the raw value; a redemption entry that fails it still shows, as plain text.
    for (const auto& [label, value] : order.credentials) {
        if (label.find(kRedemptionUrl) != std::string::npos && IsWebAddress(value))
            page += "<a href=\"" + Escape(value) + "\"><b>" + Escape(label) + "</b></a>\n";
        else
            page += "<b>" + Escape(label) + "</b>   " + Escape(value) + "\n";
    }
    page += "</p>";
    const std::string instructions = order.claimInstructions.value_or("");
    if (!instructions.empty()) page += SafeInstructions(instructions);
    page += "</body>\n    </html>";
    return page;
}

}  // namespace OrderPageHtml
