#pragma once
#include <string>
#include <string_view>

// Fills a placeholder such as "{RL}" into a translation about to be shown.
namespace TextPlaceholders {

inline void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    if (placeholder.empty()) return;
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}  // namespace TextPlaceholders
