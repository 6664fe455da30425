/*
 * Checks how money becomes text, from whole cents and from float dollar amounts, and that the text
 * does not depend on the C locale. The table tests pass one row after another to MoneyFormat; the
 * locale test changes a process-wide setting and puts it back, so that later tests run under the
 * locale they started with.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "game/core/money_text.h"

namespace {

struct CentsCase {
    int64_t cents;
    const char* decimal;
    const char* dollars;
};

TEST(MoneyFormat, CentsReadAsTheShortestDecimalWithAPoint) {
    // Trailing zeros are dropped, so 250 cents gives 2.5, while 5 cents keeps the zero that holds
    // its place, 0.05. The minus sign goes ahead of the dollar sign. The last row's magnitude,
    // 2^63, does not fit in int64_t, so a formatter cannot simply negate the count first.
    const CentsCase cases[] = {{0, "0", "$0"},
                               {5, "0.05", "$0.05"},
                               {50, "0.5", "$0.5"},
                               {100, "1", "$1"},
                               {250, "2.5", "$2.5"},
                               {1001, "10.01", "$10.01"},
                               {1205, "12.05", "$12.05"},
                               {1250, "12.5", "$12.5"},
                               {2550, "25.5", "$25.5"},
                               {99999, "999.99", "$999.99"},
                               {123456, "1234.56", "$1234.56"},
                               {-150, "-1.5", "-$1.5"},
                               {std::numeric_limits<int64_t>::min(), "-92233720368547758.08", "-$92233720368547758.08"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MoneyFormat::CentsDecimal(c.cents), c.decimal) << c.cents;
        EXPECT_EQ(MoneyFormat::CentsAsDollars(c.cents), c.dollars) << c.cents;
    }
}

TEST(MoneyFormat, TheDeviceLocaleDoesNotChangeThePoint) {
    // A null locale only queries the current one. The name is copied into a string because a later
    // setlocale call may overwrite the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A locale with a decimal comma, when the machine has one; the text must not follow it.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(MoneyFormat::CentsDecimal(1250), "12.5");
    EXPECT_EQ(MoneyFormat::DollarsText(9.99f), "$9.99");
    std::setlocale(LC_ALL, before.c_str());
}

struct DollarsCase {
    float dollars;
    const char* text;
};

TEST(MoneyFormat, FaceValuesReadAsTheShortestDecimalThatIsTheSameFloat) {
    // 9.99f is only the float nearest to 9.99, so the short text wanted is one that reads back as
    // the same float. Negative zero loses its sign, NaN and infinity become $0, and 1e7f is
    // written out without an exponent.
    const DollarsCase cases[] = {{10, "$10"},   {25, "$25"},     {9.99f, "$9.99"},   {0.1f, "$0.1"},
                                 {0, "$0"},     {-0.0f, "$0"},   {-2.5f, "-$2.5"},   {1e7f, "$10000000"},
                                 {std::numeric_limits<float>::quiet_NaN(), "$0"},
                                 {std::numeric_limits<float>::infinity(), "$0"}};
    for (const auto& c : cases) EXPECT_EQ(MoneyFormat::DollarsText(c.dollars), c.text) << c.dollars;
}

}  // namespace
