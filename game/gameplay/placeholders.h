#pragma once
#include <string>
#include <string_view>

// Replaces every occurrence of placeholder in text with value (the localisation hooks fill their
// translations with it).
inline void ReplacePlaceholder(std::string& text, std::string_view placeholder, const std::string& value) {
    if (placeholder.empty()) return;
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}
