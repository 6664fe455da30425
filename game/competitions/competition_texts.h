#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// How the competitions write money. Cash is whole cents everywhere; gift cards are whole dollars.
namespace CompetitionTexts {

// Cents as dollars in their shortest decimal form: 1050 reads 10.5, 100 reads 1, 1234 reads 12.34.
std::string ShortestDollars(int64_t cents);
// The crown competition's and the cash tourneys' cash: "$" and the shortest dollars ($10.5, $50).
std::string CashText(int64_t cents);
// A prize amount of a currency without a sign: cash as shortest dollars, anything else whole.
std::string PrizeAmountText(std::string_view currencyCode, int64_t amount);
// The winners feed: whole dollars, a point and always two cent digits ($10.05, $0.05, $10.00).
std::string WinnerCashText(int64_t cents);
// A gift card's face value: "$" and the whole dollars.
std::string GiftCardText(int64_t dollars);

}  // namespace CompetitionTexts
