#include "game/core/money_text.h"

#include <charconv>
#include <cmath>

namespace MoneyFormat {

namespace {

std::string WithSign(const std::string& decimal) {
    return decimal.front() == '-' ? "-$" + decimal.substr(1) : "$" + decimal;
}

}  // namespace

std::string CentsDecimal(int64_t cents) {
    const bool negative = cents < 0;
    // In unsigned arithmetic the most negative amount has a magnitude too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string text = std::to_string(magnitude / 100);
    const uint64_t rest = magnitude % 100;
    if (rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    }
    return negative ? "-" + text : text;
}

std::string CentsAsDollars(int64_t cents) { return WithSign(CentsDecimal(cents)); }

std::string DollarsDecimal(float dollars) {
    if (!std::isfinite(dollars)) return "0";
    if (dollars == 0) return "0";  // also -0
    // Fixed notation, never an exponent: a float's largest value has 39 digits.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, dollars, std::chars_format::fixed);
    if (error != std::errc{}) return "0";
    return std::string(buffer, end);
}

std::string DollarsText(float dollars) { return WithSign(DollarsDecimal(dollars)); }

}  // namespace MoneyFormat
