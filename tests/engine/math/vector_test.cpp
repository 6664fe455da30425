/*
 * Checks the vector types against hand-worked results: cross products, signed and unsigned angles,
 * projection, clamping, interpolation and plain arithmetic. The Vector3 tests also tie SignedAngle
 * to Quaternion::AngleAxis, so the two must agree on which way a positive turn goes. Vector
 * comparisons with EXPECT_EQ go through the types' own operator==, which for Vector3 tolerates
 * tiny differences, while angles are compared with explicit tolerances in degrees. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using math_test::Near;

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    // Parallel inputs give zero; the x component, for example, is 2 * 6 - 3 * 4 = 0.
    EXPECT_EQ(Vector3::Cross({1, 2, 3}, {2, 4, 6}), Vector3::Zero());
}

// The sign is that of the axis's component along Cross(from, to). Forward x Right is Up, so the
// same quarter turn reads 90 about Up and -90 about Down. Opposite vectors have a zero cross
// product and must still give +180, and a zero vector gives 0.
TEST(Vector3, SignedAngleSignFollowsTheAxis) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90},
        {Vector3::Forward(), Vector3::Right(), Vector3::Down(), -90},
        {Vector3::Right(), Vector3::Forward(), Vector3::Up(), -90},
        {Vector3::Up(), Vector3::Forward(), Vector3::Right(), 90},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward(), 90},
        {Vector3::Forward(), {1, 0, 1}, Vector3::Up(), 45},
        {Vector3::Forward(), {-1, 0, 1}, Vector3::Up(), -45},
        // The axis need not be perpendicular or unit: only the sign of its component matters.
        {Vector3::Forward(), Vector3::Right(), {0.2f, 5, 0.3f}, 90},
        {Vector3::Forward(), Vector3::Forward(), Vector3::Up(), 0},
        {Vector3::Forward(), Vector3::Back(), Vector3::Up(), 180},
        {Vector3::Zero(), Vector3::Back(), Vector3::Up(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to) + " about " +
                     testing::PrintToString(c.axis));
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f);
    }
}

// Turns a vector by a known angle and expects SignedAngle to read that angle back. The angles stay
// strictly between -180 and 180, since a turn of 190 would read as -170. Two of the axes are not
// of unit length, so neither function may depend on a normalized axis.
TEST(Vector3, SignedAngleAgreesWithAngleAxis) {
    const Vector3 axes[] = {Vector3::Up(), Vector3::Right(), {1, 2, 3}, {-0.3f, 0.1f, -0.8f}};
    const float angles[] = {-170, -90, -12.5f, 0.5f, 45, 135, 179};
    for (Vector3 axis : axes) {
        // The vector must lie in the plane of rotation: a part along the axis would not turn, and
        // the angle between v and turned would come out smaller than the rotation.
        Vector3 v = Vector3::ProjectOnPlane({0.7f, -0.4f, 0.2f}, axis);
        for (float angle : angles) {
            Vector3 turned = Quaternion::AngleAxis(angle, axis) * v;
            EXPECT_NEAR(Vector3::SignedAngle(v, turned, axis), angle, 1e-2f)
                << testing::PrintToString(axis) << " " << angle;
        }
    }
}

// Inputs need not be unit vectors. In the small-angle case 1e-4 radians is 0.0057295 degrees; an
// arccosine of a float dot product would lose it, because the cosine rounds to 1.
TEST(Vector3, Angle) {
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({3, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    // Small angles stay accurate.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057295f, 1e-6f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
}

TEST(Vector3, ProjectionsAndClamping) {
    Vector3 v{3, 4, 5};
    // Dot is 8 and the squared length of the target is 4, so the factor is 2 and the result (0, 4,
    // 0): the target's length cancels out.
    EXPECT_EQ(Vector3::Project(v, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, {0, 2, 0}), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    // Length 5 is cut to 2.5, so each component halves; a vector already under the limit comes
    // back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}, 1e-5f));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
}

TEST(Vector3, MagnitudeNormalizeAndApproximateEquality) {
    Vector3 v{3, 4, 12};
    EXPECT_FLOAT_EQ(v.Magnitude(), 13.0f);
    EXPECT_FLOAT_EQ(v.SqrMagnitude(), 169.0f);
    EXPECT_FLOAT_EQ(v.Normalized().Magnitude(), 1.0f);
    // A length of 1e-6 counts as zero, so the result is the zero vector instead of a unit vector
    // made from noise.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    v.Normalize();
    EXPECT_EQ(v, Vector3(3.0f / 13, 4.0f / 13, 12.0f / 13));
    // Equality is approximate: an offset of 5e-6 still compares equal and 1e-4 does not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 5e-6f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 1e-4f, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.1f));
}

TEST(Vector3, ArithmeticLerpAndMoveTowards) {
    Vector3 a{1, 2, 3}, b{4, -2, 0};
    EXPECT_EQ(a + b, Vector3(5, 0, 3));
    EXPECT_EQ(a - b, Vector3(-3, 4, 3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 4 - 4 + 0);
    EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {0, 3, 4}), 5.0f);
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, -4, 0));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(1, -2, 0));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(4, 2, 3));
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(2.5f, 0, 1.5f));
    // Lerp clamps its factor to 1 and stops at b, while LerpUnclamped at 2 runs on past it: x is 1
    // + 2 * 3 = 7.
    EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(7, -6, -3));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), Vector3(0, 0, 3));
    // A step longer than the remaining distance lands on the target and does not overshoot.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), Vector3(0, 0, 10));
    Vector3 c = a;
    c += b;
    c *= 2.0f;
    EXPECT_EQ(c, Vector3(10, 0, 6));
    // Evaluated by the compiler, so Cross, Right and Up must stay constexpr.
    static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()).z == 1.0f);
}

// Up lies a quarter turn counter-clockwise from Right, hence +90, and swapping the arguments flips
// the sign. Exactly opposite vectors give +180, not -180.
TEST(Vector2, SignedAngleIsCounterClockwisePositive) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Left()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 1}, {1, 0}), 45.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
    EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
}

TEST(Vector4, BasicOperations) {
    Vector4 a{1, 2, 3, 4};
    EXPECT_FLOAT_EQ(Vector4::Dot(a, Vector4::One()), 10.0f);
    // Dot is 8 and the squared length 4, so the target is scaled by 2, giving w = 4.
    EXPECT_EQ(Vector4::Project(a, {0, 0, 0, 2}), Vector4(0, 0, 0, 4));
    EXPECT_EQ(static_cast<Vector3>(a), Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4), a);
    EXPECT_FLOAT_EQ(Vector4(0, 0, 3, 4).Magnitude(), 5.0f);
}

}  // namespace
