/*
 * Makes GoogleTest failures on engine maths types readable. The PrintTo overloads live in
 * namespace engine because GoogleTest finds them through argument-dependent lookup, and
 * PrintToString in the helpers below relies on them. Near and SameRotation return an
 * AssertionResult, so wrapping them in EXPECT_TRUE or ASSERT_TRUE reports the values involved, not
 * just false.
 */
#pragma once
// Printers and approximate comparisons shared by the maths tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
// The functions here are inline because several test files include this header, and repeated plain
// definitions would clash at link time.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace math_test {

// Measures the straight-line distance, so the tolerance bounds the whole error and not each
// component. A NaN distance fails, because the comparison below is then false.
inline testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
    float d = engine::Vector3::Distance(actual, expected);
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << testing::PrintToString(actual) << " is " << d << " from " << testing::PrintToString(expected);
}

// Takes the largest difference over the four channels, so a wrong alpha fails even when the colour
// matches.
inline testing::AssertionResult Near(engine::Color actual, engine::Color expected, float tolerance) {
    float d = std::fmax(std::fmax(std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g)),
                        std::fmax(std::fabs(actual.b - expected.b), std::fabs(actual.a - expected.a)));
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " differs by " << d << " from "
                                       << testing::PrintToString(expected);
}

// Two quaternions are the same rotation when they move a few independent vectors alike
// (q and -q count as the same, raw components and angles are not compared).
inline testing::AssertionResult SameRotation(engine::Quaternion actual, engine::Quaternion expected,
                                             float tolerance = 1e-4f) {
    using engine::Vector3;
    // One vector would not be enough, since a rotation about that vector leaves it in place. The
    // slanted probe involves all three components at once.
    const Vector3 probes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward(),
                              Vector3{1.0f, 2.0f, 3.0f}.Normalized()};
    for (Vector3 p : probes) {
        Vector3 a = actual * p, e = expected * p;
        if (Vector3::Distance(a, e) > tolerance) {
            return testing::AssertionFailure()
                   << testing::PrintToString(actual) << " maps " << testing::PrintToString(p) << " to "
                   << testing::PrintToString(a) << ", expected " << testing::PrintToString(e) << " from "
                   << testing::PrintToString(expected);
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace math_test
