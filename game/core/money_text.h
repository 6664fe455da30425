#pragma once
#include <cstdint>
#include <string>

// Money as every view shows it: the shortest decimal form, always with a point whatever the
// device's locale. Cents: 1250 reads "12.5", 5 reads "0.05", 100 reads "1". Whole-dollar floats (a
// gift card's face value): 25 reads "25", 9.99 reads "9.99".
namespace MoneyFormat {

std::string CentsDecimal(int64_t cents);
// "$" and the decimal; a negative amount puts its sign in front ("-$1.5").
std::string CentsAsDollars(int64_t cents);
// The float's shortest decimal that reads back as the same float; not a number or an infinity reads "0".
std::string DollarsDecimal(float dollars);
std::string DollarsText(float dollars);

}  // namespace MoneyFormat
