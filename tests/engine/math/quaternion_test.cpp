/*
 * Pins down the rotation conventions: left-handed axes with Y up, angles in degrees, and Euler
 * angles applied Z, then X, then Y. Results are mostly judged by what a rotation does to vectors,
 * because q and -q, or two different Euler triples, can stand for one rotation. The Euler tests
 * build on each other: known axis turns first, then agreement with AngleAxis products, then
 * decomposition back to angles. The rest covers construction from directions, inversion and
 * interpolation, including zero and opposite inputs.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/mathf.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using math_test::Near;
using math_test::SameRotation;

// Distance allowed between rotated unit vectors, equal to a turn of about 0.006 degrees.
constexpr float kTol = 1e-4f;

TEST(Quaternion, EulerAppliesZThenXThenYInALeftHandedYUpSpace) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The single-axis rows fix the direction of each turn, and the two-axis rows fix the order.
    // For {90, 90, 0} on up, x first turns up to forward, then y turns forward to right.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
        // Order: x before y (y before x would leave up at forward).
        {{90, 90, 0}, Vector3::Up(), Vector3::Right()},
        // Order: z before y (y before z would send right to back).
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
        // Order: z before x (x before z would send right to up).
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler) + " on " + testing::PrintToString(c.input));
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, kTol));
    }
}

TEST(Quaternion, EulerIsYTimesXTimesZAngleAxis) {
    // Includes both 90 degree poles, where y and z turn about the same axis, and values beyond
    // 180.
    const float angles[] = {-135.0f, -90.0f, -20.0f, 0.0f, 33.0f, 90.0f, 170.0f, 300.0f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                // The rightmost factor acts first, so this product applies z, then x, then y.
                Quaternion expected = Quaternion::AngleAxis(y, Vector3::Up()) *
                                      Quaternion::AngleAxis(x, Vector3::Right()) *
                                      Quaternion::AngleAxis(z, Vector3::Forward());
                ASSERT_TRUE(SameRotation(Quaternion::Euler(x, y, z), expected)) << x << " " << y << " " << z;
            }
}

TEST(Quaternion, EulerAnglesRoundTripOverTheWholeRangeIncludingGimbalLock) {
    std::vector<float> xs, yzs;
    for (float a = -360.0f; a <= 360.0f; a += 15.0f) xs.push_back(a);
    // Crowds x around the poles from both sides, down to a ten-thousandth of a degree, where the
    // decomposition is least stable.
    for (float a : {-90.0f, 90.0f, 270.0f, -270.0f}) {
        for (float d : {-0.5f, -0.01f, -0.0001f, 0.0001f, 0.01f, 0.5f}) xs.push_back(a + d);
    }
    for (float a = -360.0f; a <= 360.0f; a += 30.0f) yzs.push_back(a);
    // Angles just under 0 or 360 test the wrap, which must not round up to 360 itself.
    for (float a : {7.5f, 123.4f, -0.001f, 359.999f}) yzs.push_back(a);

    int checked = 0;
    for (float x : xs)
        for (float y : yzs)
            for (float z : yzs) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.EulerAngles();
                // The angles come back in [0, 360), so a result of exactly 360 is a failure.
                for (float angle : {e.x, e.y, e.z}) {
                    ASSERT_GE(angle, 0.0f);
                    ASSERT_LT(angle, 360.0f);
                }
                // Compares rotations and not angles, because the decomposition may validly return
                // another triple than the one put in.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q))
                    << "Euler(" << x << ", " << y << ", " << z << ") decomposed to "
                    << testing::PrintToString(e);
                ++checked;
            }
    // Guards against the loops being cut down unnoticed. The lists hold 73 x values and 29 y and z
    // values, so 73 * 29 * 29 = 61393 combinations run.
    EXPECT_GT(checked, 30000);
}

TEST(Quaternion, EulerAnglesOfSimpleRotations) {
    struct Case {
        Vector3 euler, expected;
    };
    // These inputs have one agreed answer, so the angles themselves are checked. Negative results
    // wrap: {90, 0, 30} gives y = 0 - 30 = -30, reported as 330.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 360}, {0, 0, 0}},
        {{10, 200, -5}, {10, 200, 355}},
        // x beyond 90 flips to the other decomposition of the same rotation.
        {{120, 0, 0}, {60, 180, 180}},
        // Gimbal lock: z is 0 and y carries y - z (x = 90) or y + z (x = -90).
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 0, 30}, {90, 330, 0}},
        {{90, 50, 20}, {90, 30, 0}},
        {{-90, 0, 30}, {270, 30, 0}},
        {{-90, 50, 20}, {270, 70, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        Vector3 e = Quaternion::Euler(c.euler).EulerAngles();
        // DeltaAngle compares around the circle, so 359.9999 counts as close to 0.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.expected.x), 0.0f, 1e-3f) << testing::PrintToString(e);
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.expected.y), 0.0f, 1e-3f) << testing::PrintToString(e);
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.expected.z), 0.0f, 1e-3f) << testing::PrintToString(e);
    }
}

TEST(Quaternion, FromToRotationTakesTheShortestArc) {
    struct Case {
        Vector3 from, to;
    };
    // Parallel and opposite vectors have a zero cross product and so give no axis. The last two
    // rows sit next to that case, where the axis is computed from very small numbers.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), {1, 1, 0}},
        {{1, 2, 3}, {-2, 0.5f, 4}},
        {{0, 0, 5}, {0, 3, 0}},  // lengths do not matter
        // Equal directions.
        {Vector3::Forward(), Vector3::Forward()},
        {{1, 2, 3}, {2, 4, 6}},
        // Opposite directions: a half turn about some perpendicular axis.
        {Vector3::Right(), Vector3::Left()},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Forward(), Vector3::Back()},
        {{1, 2, 3}, {-1, -2, -3}},
        {{0.3f, -0.2f, 0.9f}, {-3.0f, 2.0f, -9.0f}},
        // Nearly opposite.
        {Vector3::Right(), {-1, 1e-3f, 0}},
        {Vector3::Right(), {-1, 1e-6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Rotation keeps length, so both sides are normalised before comparing.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), kTol));
        // Shortest arc: the rotation angle is the angle between the vectors...
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
        // ...and the axis is perpendicular to both.
        float angle;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        // Near zero the axis is arbitrary. The identity reports Right, which is not perpendicular
        // to {1, 2, 3}, so the check would fail for no reason.
        if (angle > 1e-3f) {
            // Testing against from is enough: q leaves its own axis in place and carries from to
            // to, so the axis makes the same angle with both.
            EXPECT_NEAR(Vector3::Dot(axis, c.from.Normalized()), 0.0f, 1e-4f);
        }
    }
}

TEST(Quaternion, FromToRotationOfEqualOrZeroVectorsIsTheIdentity) {
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Up(), Vector3::Up()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation({1, 2, 3}, {3, 6, 9}), Quaternion::Identity());
    // A zero vector has no direction to turn from, so nothing is rotated.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpInPlane) {
    struct Case {
        Vector3 forward, up;
    };
    // Forward and up need not be perpendicular or of unit length, as {1, 2, 3} with {0, 1, 0.5}
    // shows.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up()}, {Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},    {{1, 1, 0}, Vector3::Up()},
        {{1, 2, 3}, {0, 1, 0.5f}},           {Vector3::Forward(), Vector3::Right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward) + " up " + testing::PrintToString(c.up));
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized(), kTol));
        Vector3 up = q * Vector3::Up();
        // The cross product is normal to the plane of forward and the requested up, so a zero dot
        // product means the resulting up lies in that plane.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).Normalized()), 0.0f, kTol);
        // The plane check alone would also accept an upside-down result.
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    // A zero forward gives no direction to look in and yields the identity.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
    // Up parallel to forward: still looks along forward.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(),
                     Vector3::Up(), kTol));
}

TEST(Quaternion, AngleAxisRoundTripsThroughToAngleAxis) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    // At 0.01 degrees w, the cosine of half the angle, rounds to 1 in float. The angle then has to
    // come from the vector part, as w alone would give 0.
    const Case cases[] = {
        {90, Vector3::Up()}, {30, {1, 1, 0}}, {179, {1, 2, 3}}, {0.01f, Vector3::Forward()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        float angle;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        // The axis comes back with unit length, whatever length was passed in.
        EXPECT_TRUE(Near(axis, c.axis.Normalized(), kTol));
    }
    float angle;
    Vector3 axis;
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No turn has no axis of its own, so Right is the fixed answer and callers still receive a
    // unit vector.
    EXPECT_EQ(axis, Vector3::Right());
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right(), kTol));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(20, -70, 130);
    Vector3 v{0.5f, -2.0f, 3.0f};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, kTol));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    // Composition applies the right-hand rotation first.
    Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near((a * b) * Vector3::Forward(), a * (b * Vector3::Forward()), kTol));
    // b turns forward to down, and a, turning about Y, leaves down alone. The reverse order would
    // end at right.
    EXPECT_TRUE(Near((a * b) * Vector3::Forward(), Vector3::Down(), kTol));
}

TEST(Quaternion, AngleBetweenRotations) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 75, 0)), 45.0f, 1e-3f);
    // The tolerance is tight: a dot product one float step below 1 would give about 0.04 degrees
    // through 2 * acos.
    EXPECT_NEAR(Quaternion::Angle(q, q), 0.0f, 1e-3f);
    // q and -q are the same rotation.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0, 180)), 180.0f, 1e-3f);
}

TEST(Quaternion, SlerpAndLerpInterpolateAlongTheShortArc) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    // The same rotation as b with its sign flipped. Interpolating to it without correcting the
    // sign would go the long way, reaching 135 degrees in the opposite direction at the halfway
    // point.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    Quaternion half = Quaternion::AngleAxis(45, Vector3::Up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), half));
    // Lerp is compared only at the midpoint, where symmetry makes a linear blend agree with Slerp.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), half));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    // Without the clamp the turn continues past b: 2 * 90 = 180 degrees.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::Up())));
    // Equal ends have no angle between them, so the usual division by its sine would be by zero.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.3f), b));
}

TEST(Quaternion, RotateTowardsStepsByAtMostMaxDegrees) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 100, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 70.0f, 1e-2f);
    // A step larger than the remaining 100 degrees lands on the target and does not overshoot.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 150), to);
    int steps = 0;
    // Goes 30, 60, 90, then 100, so four steps. The limit of 100 keeps the loop from running
    // forever if the target is never reached.
    for (Quaternion q = from; !(q == to) && steps < 100; ++steps) q = Quaternion::RotateTowards(q, to, 30);
    EXPECT_EQ(steps, 4);
}

TEST(Quaternion, NormalizedHasUnitLengthAndZeroGivesIdentity) {
    Quaternion q = Quaternion{1, 2, 3, 4}.Normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // Zero length cannot be scaled to 1, so the identity stands in.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
    // A default-constructed quaternion is a usable rotation, not four zeros.
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
}

}  // namespace
