/*
 * Provides arithmetic, tolerant comparison and plane geometry on pairs of floats. Operands are
 * passed by value and results returned as new vectors, with only the compound assignments and the
 * member Normalize changing an object. The basic operators carry the rest: interpolation, stepping
 * and reflection are written with them. Length tests compare squares where possible, so a square
 * root is taken only when a real length is needed.
 */
#pragma once
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

// A 2D vector (y up). == is approximate: squared distance below 1e-10, as in the phone engine.
struct Vector2 {
    // Length below which Normalized() gives zero, and the tolerance of ==.
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction, or zero for a vector shorter than kEpsilon.
    Vector2 Normalized() const {
        float m = Magnitude();
        // Dividing a very short vector would magnify its rounding noise. A NaN length also fails
        // this comparison and gives zero.
        return m > kEpsilon ? Vector2{x / m, y / m} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    // Component-wise product and quotient, as in the phone engine's Vector2.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Divisors are not checked, so a zero component in b yields infinity or NaN in that component
    // alone.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // The tolerance makes equality non-transitive: 0 equals 0.8e-5 and 0.8e-5 equals 1.6e-5 along
    // one axis, yet 0 does not equal 1.6e-5. Avoid it for keys or grouping.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        return (a - b).SqrMagnitude() < kEpsilon * kEpsilon;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). With
    // Max it yields the corners of the box around both points.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside 0 to 1 extrapolates along the line. At t = 1 rounding can leave the result
    // slightly off b.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 d = target - current;
        float sqr = d.SqrMagnitude();
        // A zero distance must return here, or the step below would divide by zero. The sign check
        // is needed because squaring hides it: -5 would otherwise count as a reach of 5 and snap
        // to target.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From (0, 0) towards (3, 4) with a step of 2, the unit direction (0.6, 0.8) gives (1.2,
        // 1.6). A negative step moves away from target.
        return current + d / std::sqrt(sqr) * maxDistanceDelta;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // A zero vector never gets past this test, so the division is always by a positive length.
        // (3, 4) limited to 1 becomes (0.6, 0.8).
        if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
        return v;
    }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        if (from.SqrMagnitude() * to.SqrMagnitude() < 1e-30f) return 0.0f;
        // Cross and dot products both scale with the two lengths, which cancel in atan2, so the
        // inputs need not be unit vectors. (1, 0) and (1, 1) give atan2(1, 1), or 45 degrees.
        return std::atan2(Mathf::Abs(from.x * to.y - from.y * to.x), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, (-180, 180]: positive when to is counter-clockwise from from.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // Angle discards the sign of the cross product through Abs, so it is put back here.
        // Swapping the arguments reverses the sign.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // The vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // normal must be unit length, since the correction grows with its squared length. (1, -1) off
    // normal (0, 1) has dot product -1 and becomes (1, 1). Negating the normal changes nothing.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
};

}  // namespace engine
