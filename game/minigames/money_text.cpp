/*
 * Builds the text from integer digits, so no rounding can creep in; Dollars reuses Decimal and
 * only moves the sign.
 */
#include "game/minigames/money_text.h"

namespace MoneyText {

std::string Decimal(int64_t cents) {
    const bool negative = cents < 0;
    // In unsigned arithmetic the most negative amount has a magnitude too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string text = std::to_string(magnitude / 100);
    const uint64_t rest = magnitude % 100;
    // 1205 leaves a rest of 5 and reads "12.05"; 1250 leaves 50, whose final zero is dropped.
    if (rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    }
    return negative ? "-" + text : text;
}

std::string Dollars(int64_t cents) {
    const std::string decimal = Decimal(cents);
    return decimal.front() == '-' ? "-$" + decimal.substr(1) : "$" + decimal;
}

}  // namespace MoneyText
