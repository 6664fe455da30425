#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON text in and out without exceptions, and the float rules the record layer relies on.

namespace engine {

// None when the text is not one complete JSON value. A number beyond double range (1e400) does not
// spoil the text: it is read as an infinity of its sign, which every number field rejects as out of
// range. Numbers with a fraction or exponent keep to
// their text for float readers: a JSON number becomes a double, and a double that sits exactly
// on the midpoint between two floats would round to the even one, not to the float nearest the
// text. Such a double (only possible for text with more digits than a double holds) is moved
// one double step towards the text's side, so static_cast<float> of any parsed number is the
// float nearest its text.
std::optional<nlohmann::json> ParseJson(std::string_view text);

// Compact text; invalid UTF-8 in a string is replaced rather than thrown on.
std::string DumpJson(const nlohmann::ordered_json& value);
std::string DumpJson(const nlohmann::json& value);

// The number as a float; none beyond the float range (values too small read as zero).
std::optional<float> ToFloat(double value);

// The double with the float's shortest text, so 0.1f is written as 0.1, not 0.10000000149011612.
double FromFloat(float value);

}  // namespace engine
