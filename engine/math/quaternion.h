#pragma once
#include <cmath>

#include "engine/math/vector3.h"

namespace engine {

// A rotation in the phone engine's conventions: y up, left-handed (a positive angle turns
// clockwise seen from the tip of the axis, e.g. from above for Up), Euler angles in degrees
// applied z, then x, then y:
// Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
// A default-constructed Quaternion is the identity.
struct Quaternion {
    // Tolerance of == (on the dot product).
    static constexpr float kEpsilon = 1e-6f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Composition: (a * b) * v == a * (b * v), so b is applied first.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates a point (expects a unit quaternion).
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
    }
    constexpr Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    // Approximate, as in the phone engine: Dot(a, b) > 1 - 1e-6. Note that q and -q (the same
    // rotation) compare unequal; compare rotations with Angle(a, b) when that matters.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - kEpsilon; }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Rotation by the Euler angles in degrees: z about Forward, then x about Right, then y about Up.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles in degrees, each in [0, 360), such that Euler(q.EulerAngles()) is the same
    // rotation as q. At x = 90 or 270 (gimbal lock) z is 0 and y carries the rest.
    Vector3 EulerAngles() const;

    // Rotation by angle degrees about axis (any length; a zero axis gives the identity).
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    // Angle in degrees in [0, 360] and unit axis; the identity gives 0 about Right().
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // Shortest-arc rotation taking direction from to direction to. Equal directions (or a zero
    // vector) give the identity; opposite ones a half turn about some axis perpendicular to from.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Rotation whose Forward is along forward and whose Up lies in the plane of forward and up.
    // A zero forward gives the identity; an up parallel to forward gives the shortest arc
    // from Forward() to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    // Inverse rotation (conjugate over squared norm); the identity for a zero quaternion.
    static constexpr Quaternion Inverse(Quaternion q) {
        float n = Dot(q, q);
        if (n < Mathf::Epsilon) return Identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    // Angle in degrees between two rotations, [0, 180].
    static float Angle(Quaternion a, Quaternion b);

    // Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc (cheaper, non-uniform speed).
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Rotates from towards to by at most maxDegreesDelta (never past to).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit-length copy; the identity for a (nearly) zero quaternion.
    static Quaternion Normalize(Quaternion q) {
        float m = std::sqrt(Dot(q, q));
        if (m < Mathf::Epsilon) return Identity();
        return {q.x / m, q.y / m, q.z / m, q.w / m};
    }
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
};

}  // namespace engine
