#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The e-mail check of the redeem popups. An address is checked in the form it is stored and sent in:
// trailing zero-width spaces (which text fields may leave behind) removed and the domain mapped to
// its ASCII form (IDNA, as host names are); that form must match MatchEmailPattern as a whole,
// letter case aside.
class EmailAddress {
public:
    // Written in .NET's dialect, whose conditionals test a look-ahead without naming it; the check
    // hands PCRE2 the same pattern with the look-aheads spelt out.
    static constexpr std::string_view MatchEmailPattern =
        R"pattern(^(?(")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@))(?(\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-0-9a-z]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)pattern";

    // Longer texts, in characters (and mapped forms, in bytes), are refused before any matching: no
    // address a mail server takes is longer.
    static constexpr std::size_t kMaxLength = 254;

    // The address in its checked form, or none when the text is not an acceptable address: empty,
    // too long, not UTF-8, a domain the mapping refuses, no match, or a match that ran out of its
    // step budget.
    static std::optional<std::string> Normalised(std::string_view text);
    static bool validateEmail(std::string_view text) { return Normalised(text).has_value(); }
    // The text without its trailing zero-width spaces (U+200B).
    static std::string_view WithoutTrailingZeroWidthSpaces(std::string_view text);
};
