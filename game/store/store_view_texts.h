#pragma once
#include <string>

// Texts and labels the store views share.
namespace StoreViewTexts {

inline constexpr const char* kCurrencySign = "$";

// A catalogue price in dollars, as "$" and the number in its shortest form ("$4.99", "$10").
std::string Price(float dollars);
// The crossed-out price of an offer.
std::string OldPrice(float dollars);
// The analytics source of an offer: the world's display name while a world is played on the
// gameplay screen, else "Homepage".
std::string OfferSource();

}  // namespace StoreViewTexts
