/*
 * Checks how a whole number of cents is written as text, bare and with a dollar sign, over one
 * table of amounts, and that the decimal point survives a change of the process locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "game/minigames/money_text.h"

namespace {

struct MoneyCase {
    int64_t cents;
    const char* decimal;
    const char* dollars;
};

class MoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

// Trailing zeros go but a zero in the tenths place stays: 1250 gives "12.5", 1205 gives "12.05"
// and 100 gives "1" with no point. A minus sign comes before the dollar sign, as in "-$1.5".
TEST_P(MoneyTextTest, CentsReadAsTheShortestDecimalWithAPoint) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(MoneyText::Decimal(c.cents), c.decimal);
    EXPECT_EQ(MoneyText::Dollars(c.cents), c.dollars);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyTextTest,
                         ::testing::Values(MoneyCase{0, "0", "$0"}, MoneyCase{5, "0.05", "$0.05"},
                                           MoneyCase{50, "0.5", "$0.5"}, MoneyCase{100, "1", "$1"},
                                           MoneyCase{250, "2.5", "$2.5"}, MoneyCase{1250, "12.5", "$12.5"},
                                           MoneyCase{1205, "12.05", "$12.05"}, MoneyCase{99999, "999.99", "$999.99"},
                                           MoneyCase{123456, "1234.56", "$1234.56"}, MoneyCase{-150, "-1.5", "-$1.5"},
                                           MoneyCase{std::numeric_limits<int64_t>::min(), "-92233720368547758.08",
                                                     "-$92233720368547758.08"}));

TEST(MoneyText, TheDeviceLocaleDoesNotChangeThePoint) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A locale with a decimal comma, when the machine has one; the text must not follow it.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(MoneyText::Decimal(1250), "12.5");
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
