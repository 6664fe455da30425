#pragma once
#include <string>
#include <string_view>

// Unicode text operations of the carousel's search, order and letter groups, on UTF-8 strings
// (ICU's case mapping, digit test and collation).
class UnicodeText {
public:
    // The first code point of the text, upper-cased, as UTF-8; "" for an empty or malformed start.
    static std::string FirstCharacterUpper(std::string_view text);
    // True when the first code point of the text is a decimal digit (any script).
    static bool StartsWithDigit(std::string_view text);
    // True when needle occurs in haystack, compared literally after full case folding. The empty
    // needle occurs everywhere.
    static bool ContainsIgnoreCase(std::string_view haystack, std::string_view needle);
    // Negative, zero or positive as a sorts before, with or after b in the root collation order
    // (language-neutral: accents and case after letters, digits before letters).
    static int Compare(std::string_view a, std::string_view b);
};
