/*
 * Checks Evaluate(ease, t) in three ways: against known values, at and beyond both ends for each
 * ease, and by the symmetry that ties the In, Out and InOut forms of a family together. The
 * symmetry test covers points the value table leaves out, so a slip in one form shows up against
 * its partner. Failure messages print the enum's number, since that is all a cast gives.
 */
#include "engine/anim/ease.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using namespace engine;

namespace {

// A new ease must be added here by hand, or the end point test will not cover it.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Values follow from the usual formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
    // OutExpo at 0.1 is 1 - 2^-1 = 0.5. Back and elastic eases leave the range 0 to 1 on purpose,
    // as with -0.0877 for InBack and 1.25 for OutElastic, so results must not be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InQuart, 0.5f, 0.0625f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::InElastic, 0.9f, -0.25f},   {Ease::OutExpo, 0.1f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

// The comparison is exact because callers should land precisely on their end values. The bare
// InExpo formula gives 2^-10, about 0.001, at 0, which this test would reject.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
    for (Ease e : kAll) {
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, -2.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, 3.0f), 1.0f) << static_cast<int>(e);
    }
}

TEST(Ease, InIsTheMirrorOfOutAndInOutPassesTheMiddle) {
    const std::array<std::array<Ease, 3>, 10> families = {{
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    }};
    for (const auto& [in, out, inOut] : families) {
        // For example, InQuad at 0.3 is 0.09, and OutQuad at 0.7 is 0.91, which is 1 - 0.09.
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f})
            EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-5f)
                << static_cast<int>(in) << " t " << t;
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << static_cast<int>(inOut);
    }
}

}  // namespace
