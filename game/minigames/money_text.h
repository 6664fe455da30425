#pragma once
#include <cstdint>
#include <string>

// Money as every minigame shows it: whole cents as dollars in the shortest decimal form, always with
// a point whatever the device's locale (1250 cents read "12.5", 5 read "0.05", 100 read "1").
namespace MoneyText {

std::string Decimal(int64_t cents);
// "$" and the decimal; a negative amount puts its sign in front ("-$1.5").
std::string Dollars(int64_t cents);

}  // namespace MoneyText
