#include "game/competitions/competition_texts.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace CompetitionTexts {

std::string ShortestDollars(int64_t cents) {
    char buffer[64];
    // Fixed notation, shortest digits that read back as the same number: never "1e+06".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(cents) / 100.0,
                                      std::chars_format::fixed);
    if (error != std::errc()) return std::to_string(cents / 100);
    return std::string(buffer, end);
}

std::string CashText(int64_t cents) {
    return "$" + ShortestDollars(cents);
}

std::string PrizeAmountText(std::string_view currencyCode, int64_t amount) {
    return currencyCode == "ATM_CASH" ? ShortestDollars(amount) : std::to_string(amount);
}

std::string WinnerCashText(int64_t cents) {
    // The sign goes in front, so that a negative amount does not read as "$-1.-5".
    const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s$%llu.%02llu", cents < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return buffer;
}

std::string GiftCardText(int64_t dollars) {
    return "$" + std::to_string(dollars);
}

}  // namespace CompetitionTexts
