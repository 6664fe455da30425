/*
 * Puts values into a text after escaping them, so that their characters appear literally in rich
 * text.
 */
#include "game/ui/text/text_placeholders.h"

namespace TextPlaceholders {

std::string EscapeRichText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            escaped += "<noparse><</noparse>";
        else
            escaped += c;
    }
    return escaped;
}

void Fill(std::string& text, std::string_view placeholder, std::string_view value) {
    if (placeholder.empty()) return;
    const std::string escaped = EscapeRichText(value);
    // The search resumes behind the inserted value, so a value containing its own placeholder
    // cannot loop forever.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + escaped.size()))
        text.replace(at, placeholder.size(), escaped);
}

}  // namespace TextPlaceholders
