/*
 * Exercises colour conversions: RGB to HSV and back, HTML strings to colours and back, float
 * channels to bytes and back, plus basic arithmetic. The larger tests walk a table of inputs and
 * expected results, and SCOPED_TRACE names the row in a failure. Float results are compared
 * through Near with a tolerance, while byte results must match exactly.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/color_utility.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::ColorUtility;
using math_test::Near;

// One step of an 8-bit channel, expressed in the 0 to 1 float range.
constexpr float kByte = 1.0f / 255.0f;

TEST(Color, HSVOfKnownColours) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, so each sixth is a primary or secondary colour. For {1, 0,
    // 0.5} red is largest and the raw hue is (0 - 0.5) / 6 = -1/12, which wraps to 11/12. Grey and
    // black have no hue, and 0 is expected for them.
    const Case cases[] = {
        {{1, 0, 0}, 0, 1, 1},
        {{0, 1, 0}, 1.0f / 3, 1, 1},
        {{0, 0, 1}, 2.0f / 3, 1, 1},
        {{1, 1, 0}, 1.0f / 6, 1, 1},
        {{0, 1, 1}, 0.5f, 1, 1},
        {{1, 0, 1}, 5.0f / 6, 1, 1},
        {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f},
        {{1, 0, 0.5f}, 11.0f / 12, 1, 1},
        {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
        {{0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rgb));
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        // Feeds in the table's values rather than the h, s and v just computed, so the two
        // directions are checked independently.
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb, 1e-5f));
    }
    // Hue wraps round; hdr false clamps a value above 1.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::Red(), 1e-5f));
    // 1.5 wraps to 0.5, which is cyan.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.5f, 1, 1), Color::Cyan(), 1e-5f));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2, false), Color::White(), 1e-5f));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2, true), Color(2, 2, 2), 1e-5f));
}

TEST(Color, HSVRoundTripsOverAGrid) {
    // Hue stops at 23/24 because 1 would come back as 0. Saturation and value start at 1/8 because
    // at zero the hue cannot be recovered from the colour.
    for (int hi = 0; hi < 24; ++hi)
        for (int si = 1; si <= 8; ++si)
            for (int vi = 1; vi <= 8; ++vi) {
                float h0 = hi / 24.0f, s0 = si / 8.0f, v0 = vi / 8.0f;
                Color rgb = Color::HSVToRGB(h0, s0, v0);
                float h, s, v;
                Color::RGBToHSV(rgb, h, s, v);
                ASSERT_NEAR(h, h0, 1e-5f) << h0 << " " << s0 << " " << v0;
                ASSERT_NEAR(s, s0, 1e-5f) << h0 << " " << s0 << " " << v0;
                ASSERT_NEAR(v, v0, 1e-5f) << h0 << " " << s0 << " " << v0;
                ASSERT_TRUE(Near(Color::HSVToRGB(h, s, v), rgb, 1e-5f));
            }
}

TEST(ColorUtility, ParsesHtmlStrings) {
    struct Case {
        const char* text;
        std::optional<Color32> expected;
    };
    // A hash must be followed by exactly 3, 4, 6 or 8 hex digits. The short forms double each
    // digit, so #1a2 becomes 11 AA 22, and a missing alpha means 255. Names ignore case, and lime
    // is full green while green is only 0x80. Signs, spaces and a 0x prefix must be rejected,
    // which a lenient number parser might let through.
    const Case cases[] = {
        {"#FF0000", Color32{255, 0, 0, 255}},
        {"#ff8000", Color32{255, 128, 0, 255}},
        {"#AbCdEf", Color32{0xAB, 0xCD, 0xEF, 255}},
        {"#F00", Color32{255, 0, 0, 255}},
        {"#1a2", Color32{0x11, 0xAA, 0x22, 255}},
        {"#1234", Color32{0x11, 0x22, 0x33, 0x44}},
        {"#FF000080", Color32{255, 0, 0, 128}},
        {"#00000000", Color32{0, 0, 0, 0}},
        {"red", Color32{255, 0, 0, 255}},
        {"RED", Color32{255, 0, 0, 255}},
        {"cyan", Color32{0, 255, 255, 255}},
        {"aqua", Color32{0, 255, 255, 255}},
        {"darkblue", Color32{0, 0, 0xA0, 255}},
        {"lightblue", Color32{0xAD, 0xD8, 0xE6, 255}},
        {"lime", Color32{0, 255, 0, 255}},
        {"green", Color32{0, 0x80, 0, 255}},
        {"grey", Color32{0x80, 0x80, 0x80, 255}},
        {"Gray", Color32{0x80, 0x80, 0x80, 255}},
        {"orange", Color32{0xFF, 0xA5, 0x00, 255}},
        {"magenta", Color32{0xFF, 0x00, 0xFF, 255}},
        {"fuchsia", Color32{0xFF, 0x00, 0xFF, 255}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#F", std::nullopt},
        {"#FF", std::nullopt},
        {"#FFFFF", std::nullopt},
        {"#FFFFFFF", std::nullopt},
        {"#FFFFFFFFF", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#-12345", std::nullopt},
        {"#+12345", std::nullopt},
        {"#0x1234", std::nullopt},
        {"#12 345", std::nullopt},
        {"FF0000", std::nullopt},
        {" #FF0000", std::nullopt},
        {"#FF0000 ", std::nullopt},
        {"##FF000", std::nullopt},
        {"reds", std::nullopt},
        {"dark blue", std::nullopt},
        {"notacolour", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::optional<Color> parsed = ColorUtility::TryParseHtmlString(c.text);
        // Has to be fatal: the block below dereferences c.expected whenever parsed holds a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(Color32(*parsed), *c.expected);
        }
    }
    // Compares the float itself: alpha 0x80 is 128/255, about 0.502, not 0.5.
    EXPECT_TRUE(Near(*ColorUtility::TryParseHtmlString("#FF000080"), Color(1, 0, 0, 128 * kByte), 1e-6f));
}

TEST(ColorUtility, WritesHtmlStrings) {
    // 0.5 * 255 = 127.5 rounds up to 128, hex 80; truncation would give 7F.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0, 0, 1, 0.25f)), "0000FF40");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(2, -1, 0.5f, 1)), "FF0080FF");  // clamped
    const char* samples[] = {"#12AB9F", "#000000", "#FFFFFF", "#7F8081"};
    for (const char* text : samples) {
        // The writer leaves out the hash, so it is put back here. The samples are upper case
        // because the output is.
        EXPECT_EQ("#" + ColorUtility::ToHtmlStringRGB(*ColorUtility::TryParseHtmlString(text)), text);
    }
}

TEST(Color, Color32Conversions) {
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 1)), Color32(255, 128, 0, 255));
    // Out-of-range channels clamp instead of wrapping: 2 gives 255 and -1 gives 0.
    EXPECT_EQ(Color32(Color(2, -1, 0.2f, 0)), Color32(255, 0, 51, 0));
    EXPECT_EQ(Color32(Color(0.2f, 0.4f, 0.6f, 0.8f)), Color32(51, 102, 153, 204));
    // Runs each byte value through float and back, rising in red and falling in green, to show
    // that no value drifts by one.
    for (int b = 0; b < 256; ++b) {
        Color32 c{static_cast<uint8_t>(b), static_cast<uint8_t>(255 - b), 7, 200};
        ASSERT_EQ(Color32(Color(c)), c);
    }
    EXPECT_TRUE(Near(Color(Color32(255, 0, 51, 102)), Color(1, 0, 0.2f, 0.4f), 1e-6f));
    EXPECT_EQ(Color32::Lerp({0, 100, 200, 255}, {100, 100, 0, 255}, 0.5f), Color32(50, 100, 100, 255));
}

TEST(Color, ArithmeticAndEquality) {
    // Addition neither clamps nor skips alpha, so two opaque colours sum to alpha 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 1), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color(), Color::Clear());
    EXPECT_FALSE(Color::Red() == Color::Magenta());
    // White gives 1 only if the channel weights add up to 1.
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
}

}  // namespace
