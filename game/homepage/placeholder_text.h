#pragma once
#include <string>
#include <string_view>

// Replaces every occurrence of a placeholder such as "{BR}" in a fetched translation; text put in
// is not searched again.
inline void ReplacePlaceholder(std::string& text, std::string_view placeholder, std::string_view value) {
    if (placeholder.empty()) return;
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}
