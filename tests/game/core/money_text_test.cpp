#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/core/money_text.h"

namespace {

struct CentsCase {
    int64_t cents;
    const char* text;
};

TEST(MoneyFormat, CentsReadAsTheShortestDecimalWithAPoint) {
    const CentsCase cases[] = {{0, "$0"},          {5, "$0.05"},   {50, "$0.5"},     {100, "$1"},
                               {1250, "$12.5"},    {2550, "$25.5"}, {1001, "$10.01"}, {-150, "-$1.5"},
                               {std::numeric_limits<int64_t>::min(), "-$92233720368547758.08"}};
    for (const auto& c : cases) EXPECT_EQ(MoneyFormat::CentsAsDollars(c.cents), c.text) << c.cents;
}

struct DollarsCase {
    float dollars;
    const char* text;
};

TEST(MoneyFormat, FaceValuesReadAsTheShortestDecimalThatIsTheSameFloat) {
    const DollarsCase cases[] = {{10, "$10"},   {25, "$25"},     {9.99f, "$9.99"},   {0.1f, "$0.1"},
                                 {0, "$0"},     {-0.0f, "$0"},   {-2.5f, "-$2.5"},   {1e7f, "$10000000"},
                                 {std::numeric_limits<float>::quiet_NaN(), "$0"},
                                 {std::numeric_limits<float>::infinity(), "$0"}};
    for (const auto& c : cases) EXPECT_EQ(MoneyFormat::DollarsText(c.dollars), c.text) << c.dollars;
}

}  // namespace
