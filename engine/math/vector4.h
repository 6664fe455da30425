/*
 * Extends the float vector operations to four components and converts to and from the smaller
 * vectors. All four components are treated alike, so w counts in lengths, dot products and
 * comparisons and has no special homogeneous meaning. Lengths derive from SqrMagnitude, and the
 * interpolation, stepping and projection helpers are composed from the operators. Operands are
 * passed by value, so using a vector as both source and destination works.
 */
#pragma once
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// A four-component vector. == is approximate: squared distance below 1e-10, as in the phone engine.
struct Vector4 {
    // Serves both as the length at or below which Normalized gives zero and as the distance
    // tolerance of ==.
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Defaults to 0, unlike Quaternion, whose default w is 1.
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // Explicit, so a vector is never widened silently. w becomes 0 unless the caller supplies it.
    constexpr explicit Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit Vector4(Vector2 v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}
    // Drops w without dividing by it; a caller needing a perspective divide must do that first.
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector4 Normalized() const {
        float m = Magnitude();
        // The length includes w, so the xyz part alone is generally not unit length afterwards:
        // (0, 3, 0, 4) becomes (0, 0.6, 0, 0.8).
        return m > kEpsilon ? Vector4{x / m, y / m, z / m, w / m} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Compares distance over all four components, so a difference in w alone makes vectors
    // unequal. A NaN component makes the result false, even against itself.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return (a - b).SqrMagnitude() < kEpsilon * kEpsilon;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    // The component-wise product has only this named form here; unlike Vector2, there is no
    // operator* taking two vectors.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Does not limit t, so 1.5 lands half the span beyond b. Lerp reaches this after clamping.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 d = target - current;
        float sqr = d.SqrMagnitude();
        // Covers arrival within reach and also protects the division below from a zero distance. A
        // negative maxDistanceDelta skips the reach test, because its square would look like a
        // positive reach.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // Normalises d and scales it in one expression: a gap of 10 along w with a step of 4 moves
        // w by 4.
        return current + d / std::sqrt(sqr) * maxDistanceDelta;
    }
    static constexpr Vector4 Project(Vector4 v, Vector4 onNormal) {
        float sqr = Dot(onNormal, onNormal);
        // Rejects a zero or nearly zero onNormal before its squared length is used as a divisor.
        if (sqr < Mathf::Epsilon) return Zero();
        // Dividing by the squared length lets onNormal have any usable length. Projecting (3, 4,
        // 0, 0) on (2, 0, 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0, 0).
        return onNormal * (Dot(v, onNormal) / sqr);
    }
};

}  // namespace engine
