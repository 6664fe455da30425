/*
 * Checks curves and gradients as plain functions of time, without an App or any frames. The curve
 * tests cover the shape between keys, the values held outside them, and the rules that keep keys
 * sorted and unique in time. The gradient tests check that colour and alpha are blended from
 * separate key lists, and that MinMaxGradient picks its way of evaluating from how it was built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/gradient.h"
#include "engine/anim/min_max_gradient.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace {

// The text warp helpers' default: a wave over [0, 1].
AnimationCurve Wave() {
    return {{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}};
}

TEST(AnimationCurve, EvaluatesThroughKeysAndHoldsTheEndsOutside) {
    AnimationCurve wave = Wave();
    // Only the wave sets its wrap modes; the line and the step show that a curve left at its
    // defaults also holds its end values.
    wave.preWrapMode = wave.postWrapMode = WrapMode::Once;
    AnimationCurve line = AnimationCurve::Linear(0, 10, 2, 20);
    // An infinite outgoing tangent turns the segment into a step: the value stays 1 until the next
    // key's time and is 5 from there on.
    AnimationCurve step{Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5)};
    struct Case {
        const char* name;
        // The table refers to the curves above and does not copy them, so they must outlive it.
        const AnimationCurve& curve;
        float time, value;
    };
    const Case cases[] = {
        {"wave at a key", wave, 0.25f, 2},
        {"wave at the middle key", wave, 0.5f, 0},
        {"wave between flat keys", wave, 0.125f, 1},  // flat tangents: halfway at half time
        {"wave eased near a key", wave, 0.0625f, 2 * (3 * 0.0625f - 2 * 0.015625f)},
        {"wave before the first key", wave, -3, 0},
        {"wave after the last key", wave, 7, 0},
        {"line in the middle", line, 1, 15},
        {"line a quarter in", line, 0.5f, 12.5f},
        {"line past its end", line, 3, 20},
        {"line before its start", line, -1, 10},
        {"step holds the earlier key", step, 0.99f, 1},
        {"step reaches the later key", step, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f);
    }
    // A curve without keys gives 0, and one with a single key gives that key's value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_EQ(AnimationCurve{Keyframe(3, 4)}.Evaluate(-10), 4);
}

TEST(AnimationCurve, KeysStayInTimeOrderAndACopyIsIndependent) {
    AnimationCurve curve{{1, 1}, {0, 0}};
    EXPECT_EQ(curve[0].time, 0);
    EXPECT_EQ(curve.AddKey(0.5f, 3), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 9), -1) << "a second key at the same time is refused";
    EXPECT_EQ(curve.length(), 3);
    // MoveKey returns the key's new index, because a changed time can change the order. Moving key
    // 0 to time 2 leaves times 0.5, 1 and 2, so it is now at index 2. A refused move returns -1
    // and leaves the key where it was.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 7)), 2);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(1, 7)), -1) << "moving onto another key's time is refused";
    EXPECT_EQ(curve[0].time, 0.5f);
    EXPECT_EQ(curve[2].value, 7);

    AnimationCurve copy = curve;
    // Keeping its own time is not a clash, so a key's value can be replaced in place.
    copy.MoveKey(1, Keyframe(1, 100));
    EXPECT_EQ(curve[1].value, 1);
    EXPECT_NE(copy, curve);
    // An index out of range is ignored, so only the second call removes a key.
    curve.RemoveKey(5);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);
}

TEST(Gradient, BlendsColourAndAlphaKeysApartAndClampsTime) {
    const Color purple{0.5f, 0, 1, 1};
    // Alpha keys are written as value, then time: up from 0 to 1 by 0.1, held until 0.9, then back
    // to 0. At 0.05 the alpha is half way, 0.5, while the colour stays purple.
    Gradient fade({{purple, 0}, {purple, 1}}, {{0, 0}, {1, 0.1f}, {1, 0.9f}, {0, 1}});
    Gradient ramp({{Color::White(), 1}, {Color::Black(), 0}}, {});  // keys given out of order
    struct Case {
        const char* name;
        const Gradient& gradient;
        float time;
        Color color;
    };
    const Case cases[] = {
        {"fade in half way", fade, 0.05f, {0.5f, 0, 1, 0.5f}},
        {"fade held", fade, 0.5f, purple},
        {"fade out half way", fade, 0.95f, {0.5f, 0, 1, 0.5f}},
        {"fade beyond 1", fade, 4, {0.5f, 0, 1, 0}},
        {"fade below 0", fade, -1, {0.5f, 0, 1, 0}},
        {"ramp middle, opaque without alpha keys", ramp, 0.25f, {0.25f, 0.25f, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Color got = c.gradient.Evaluate(c.time);
        EXPECT_NEAR(got.r, c.color.r, 1e-5f);
        EXPECT_NEAR(got.g, c.color.g, 1e-5f);
        EXPECT_NEAR(got.b, c.color.b, 1e-5f);
        EXPECT_NEAR(got.a, c.color.a, 1e-5f);
    }
    // With no keys at all, the result is opaque white.
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

TEST(MinMaxGradient, ConstantTwoColoursAndGradientModes) {
    MinMaxGradient constant = Color::Red();
    MinMaxGradient two(Color::Black(), Color::White());
    MinMaxGradient overLife(Gradient({{Color::Black(), 0}, {Color::White(), 1}}, {}));
    EXPECT_EQ(constant.mode, ParticleSystemGradientMode::Color);
    EXPECT_EQ(constant.Evaluate(0.7f, 0.2f), Color::Red());
    EXPECT_EQ(two.mode, ParticleSystemGradientMode::TwoColors);
    EXPECT_EQ(two.Evaluate(0, 0), Color::Black());
    // The second argument chooses the mix between the two colours, so 0.5 gives mid grey whatever
    // the first one says; in gradient mode the first argument, time, decides instead.
    EXPECT_EQ(two.Evaluate(0, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(overLife.mode, ParticleSystemGradientMode::Gradient);
    EXPECT_EQ(overLife.Evaluate(0.75f), Color(0.75f, 0.75f, 0.75f, 1));
}

}  // namespace
