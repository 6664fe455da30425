/*
 * Tests the scalar helpers by table: each row holds the call as text, its computed value and the
 * expected value. The text is printed on failure, since the loop otherwise shows only numbers.
 * Rounding to int and approximate equality have their own tests, because there the results at the
 * limits matter more than the ordinary ones.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

using engine::Mathf;

TEST(Mathf, WrappingFunctions) {
    struct Case {
        const char* what;
        float actual, expected;
    };
    // Repeat stays in [0, length), so -1 becomes 2 and 3 becomes 0. PingPong(5, 2) has a period of
    // 4, which leaves 1. DeltaAngle takes the short way round and gives +180, not -180, for a half
    // turn. LerpAngle does not wrap its result: 350 + 20 * 0.5 = 360. MoveTowardsAngle returns the
    // target as given once the step covers the gap, hence 10 and not 370.
    const Case cases[] = {
        {"Repeat(7, 3)", Mathf::Repeat(7, 3), 1},
        {"Repeat(-1, 3)", Mathf::Repeat(-1, 3), 2},
        {"Repeat(3, 3)", Mathf::Repeat(3, 3), 0},
        {"Repeat(-370, 360)", Mathf::Repeat(-370, 360), 350},
        {"PingPong(0.5, 2)", Mathf::PingPong(0.5f, 2), 0.5f},
        {"PingPong(3, 2)", Mathf::PingPong(3, 2), 1},
        {"PingPong(5, 2)", Mathf::PingPong(5, 2), 1},
        {"PingPong(-1, 2)", Mathf::PingPong(-1, 2), 1},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0, 540), 180},
        {"DeltaAngle(720, -30)", Mathf::DeltaAngle(720, -30), -30},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle(350, 10, 50)", Mathf::MoveTowardsAngle(350, 10, 50), 10},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;
}

TEST(Mathf, InterpolationAndClamping) {
    struct Case {
        const char* what;
        float actual, expected;
    };
    // Lerp and InverseLerp clamp, and InverseLerp with equal ends gives 0 where a plain division
    // would be by zero. MoveTowards takes a positive step for either direction and stops at the
    // target. SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, times 10. Sign(0) counts
    // as positive.
    const Case cases[] = {
        {"Clamp(5, 0, 3)", Mathf::Clamp(5.0f, 0.0f, 3.0f), 3},
        {"Clamp(-5, 0, 3)", Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0},
        {"Clamp01(0.25)", Mathf::Clamp01(0.25f), 0.25f},
        {"Lerp(2, 4, 0.5)", Mathf::Lerp(2, 4, 0.5f), 3},
        {"Lerp(2, 4, 2)", Mathf::Lerp(2, 4, 2), 4},
        {"LerpUnclamped(2, 4, 2)", Mathf::LerpUnclamped(2, 4, 2), 6},
        {"InverseLerp(2, 4, 3)", Mathf::InverseLerp(2, 4, 3), 0.5f},
        {"InverseLerp(2, 4, 9)", Mathf::InverseLerp(2, 4, 9), 1},
        {"InverseLerp(2, 2, 9)", Mathf::InverseLerp(2, 2, 9), 0},
        {"MoveTowards(0, 10, 3)", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards(0, -10, 3)", Mathf::MoveTowards(0, -10, 3), -3},
        {"MoveTowards(0, 2, 3)", Mathf::MoveTowards(0, 2, 3), 2},
        {"SmoothStep(0, 10, 0.5)", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep(0, 10, 0.25)", Mathf::SmoothStep(0, 10, 0.25f), 1.5625f},
        {"SmoothStep(0, 10, 2)", Mathf::SmoothStep(0, 10, 2), 10},
        {"Sign(0)", Mathf::Sign(0), 1},
        {"Sign(-2)", Mathf::Sign(-2), -1},
        {"Min({3, -1, 2})", Mathf::Min({3, -1, 2}), -1},
        {"Max({3, -1, 2})", Mathf::Max({3, -1, 2}), 3},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, RoundingToIntRoundsHalvesToEvenAndSaturates) {
    struct Case {
        float value;
        int round, floor, ceil;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The 1e20 rows need an
    // explicit limit, because converting an out-of-range float to int is undefined in C++.
    const Case cases[] = {
        {2.5f, 2, 2, 3},
        {3.5f, 4, 3, 4},
        {-2.5f, -2, -3, -2},
        {2.6f, 3, 2, 3},
        {-0.4f, 0, -1, 0},
        {7.0f, 7, 7, 7},
        {1e20f, INT_MAX, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
    // NaN fits neither limit, so it has a fixed result of its own.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // A gap of 0.5 passes here because it is only 5e-7 of the value, while the far smaller gap of
    // 0.0001 near 1 is rejected.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // With zero on one side the allowed gap shrinks along with the other value, so even 1e-30
    // counts as different.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_NEAR(Mathf::Deg2Rad * Mathf::Rad2Deg, 1.0f, 1e-6f);
}

}  // namespace
