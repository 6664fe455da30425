/*
 * Builds, converts and blends rotations. Most functions widen float inputs to double, work on
 * DQuat or DVec, and leave through ToFloatNormalized, which restores unit length and rounds to
 * float once at the end. LookRotation falls back on FromToRotation when up gives no usable
 * direction, and RotateTowards measures with Angle and then steps with SlerpUnclamped. Lerp is the
 * exception and stays in float with the header's Dot and Normalize. Nothing is shared between
 * calls, so order does not matter.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The decomposition and constructions run in double so that float inputs lose nothing on the way.
struct DQuat {
    double x, y, z, w;
};
struct DVec {
    double x, y, z;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;
// Below this cos(x) the decomposition treats x as exactly +-90 degrees (error at most ~1e-6 rad).
constexpr double kGimbalCos = 1e-6;

// Same product as the header's operator*, in double: b is applied first, then a.
DQuat Mul(DQuat a, DQuat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
DVec ToD(Vector3 v) {
    return {v.x, v.y, v.z};
}
double DDot(DVec a, DVec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
DVec DCross(DVec a, DVec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(DVec v) {
    return std::sqrt(DDot(v, v));
}
DVec Scaled(DVec v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

// A zero quaternion has no direction to normalise, so it becomes the identity instead of a
// division by zero.
Quaternion ToFloatNormalized(DQuat q) {
    double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n == 0.0) return Quaternion::Identity();
    return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
            static_cast<float>(q.w / n)};
}

// Rotation whose matrix has columns (right, up, forward); expects an orthonormal basis.
Quaternion FromBasis(DVec r, DVec u, DVec f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    // For a rotation matrix the trace is 4w^2 - 1, so a positive trace means |w| > 0.5 and w is a
    // good divisor. Otherwise the largest diagonal entry selects the largest of x, y and z.
    // Dividing by a component near zero would magnify rounding errors.
    double trace = m00 + m11 + m22;
    DQuat q;
    if (trace > 0.0) {
        // s is four times the chosen component. For the identity basis the trace is 3, so s = 4, w
        // = 0.25 * 4 = 1 and the differences give 0.
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has diagonal (1, -1, -1) and trace -1, so it lands here: s = 4 and x
        // = 1, while w = 0 could not have been the divisor.
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return ToFloatNormalized(q);
}

// Degrees in [0, 360) as a float (a value that rounds up to 360 becomes 0; -0 becomes 0).
float WrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line turns it into 270.
    double d = std::fmod(radians * kRad2Deg, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative angle such as -1e-9 becomes just under 360 in double but rounds to 360.0f,
    // which would break the half-open range.
    if (f >= 360.0f) f = 0.0f;
    return f + 0.0f;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    double hx = xDegrees * kDeg2Rad * 0.5, hy = yDegrees * kDeg2Rad * 0.5, hz = zDegrees * kDeg2Rad * 0.5;
    DQuat qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
    DQuat qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
    DQuat qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, giving z, then x, then y. EulerAngles relies on this exact
    // order, so the two must change together.
    return ToFloatNormalized(Mul(Mul(qy, qx), qz));
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix of Ry * Rx * Rz:
    //   m02 = sy cx, m22 = cy cx, m12 = -sx, m10 = cx sz, m11 = cx cz.
    double qx = x, qy = y, qz = z, qw = w;
    double n = qx * qx + qy * qy + qz * qz + qw * qw;
    if (n == 0.0) return Vector3::Zero();
    // Dividing by the squared norm makes the matrix entries correct for a quaternion of any
    // non-zero length, without a square root.
    double s = 2.0 / n;
    double m00 = 1.0 - s * (qy * qy + qz * qz), m01 = s * (qx * qy - qw * qz), m02 = s * (qx * qz + qw * qy);
    double m10 = s * (qx * qy + qw * qz), m11 = 1.0 - s * (qx * qx + qz * qz), m12 = s * (qy * qz - qw * qx);
    double m22 = 1.0 - s * (qx * qx + qy * qy);
    double sinX = std::clamp(-m12, -1.0, 1.0);
    // This is |cos x|, so x is always recovered within -90 to 90 degrees before wrapping.
    // Euler(100, 0, 0) therefore reads back as about (80, 180, 180), which is the same rotation.
    double cosX = std::hypot(m10, m11);
    double ax, ay, az;
    if (cosX > kGimbalCos) {
        ax = std::atan2(sinX, cosX);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y - z (x = 90) or y + z (x = -90) is defined; put it all in y.
        // With z = 0: m00 = cy, m01 = sy * sx.
        ax = sinX > 0.0 ? kPi / 2.0 : -kPi / 2.0;
        // At x = 90, m01 is sin(y - z) and m00 is cos(y - z), so y = 50, z = 20 comes back as y =
        // 30, z = 0. At x = -90, -m01 is sin(y + z).
        ay = std::atan2(sinX > 0.0 ? m01 : -m01, m00);
        az = 0.0;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    DVec a = ToD(axis);
    double len = Length(a);
    if (len < 1e-20) return Identity();
    double h = angleDegrees * kDeg2Rad * 0.5;
    // Dividing by len makes the axis unit length in the same step: 90 degrees about (0, 2, 0)
    // gives y = sin(45) / 2 * 2 = 0.7071.
    DVec v = Scaled(a, std::sin(h) / len);
    return ToFloatNormalized({v.x, v.y, v.z, std::cos(h)});
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    DVec v{x, y, z};
    double len = Length(v);
    // atan2 depends only on the ratio of len to w, so the quaternion need not be unit length. A
    // negative w gives more than 180 degrees: (0, 0.7071, 0, -0.7071) is 270 about Up.
    double angle = 2.0 * std::atan2(len, static_cast<double>(w));
    // Without a vector part there is no axis to divide out. This also covers w = -1, whose
    // computed angle of 360 is reported as 0.
    if (len < 1e-12) {
        angleDegrees = 0.0f;
        axis = Vector3::Right();
        return;
    }
    angleDegrees = static_cast<float>(angle * kRad2Deg);
    axis = {static_cast<float>(v.x / len), static_cast<float>(v.y / len), static_cast<float>(v.z / len)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    DVec f = ToD(from), t = ToD(to);
    double lf = Length(f), lt = Length(t);
    if (lf < 1e-20 || lt < 1e-20) return Identity();
    f = Scaled(f, 1.0 / lf);
    t = Scaled(t, 1.0 / lt);
    // The cross product has length sin(angle) along the rotation axis. Paired with w = 1 +
    // cos(angle) and normalised, it yields the half-angle quaternion without trigonometry: Right
    // to Up gives (0, 0, 1, 1), then (0, 0, 0.7071, 0.7071).
    DVec c = DCross(f, t);
    double w1 = 1.0 + DDot(f, t);  // 2 cos^2(angle / 2)
    // For opposite directions both c and w1 vanish, so normalising them would give no meaningful
    // axis.
    if (w1 < 1e-12) {
        // Opposite: a half turn about any axis perpendicular to from.
        DVec axis = DCross(DVec{1.0, 0.0, 0.0}, f);
        // When from lies nearly along x, its cross product with x is too short to use, so y serves
        // as the helper axis.
        if (DDot(axis, axis) < 1e-6) axis = DCross(DVec{0.0, 1.0, 0.0}, f);
        return ToFloatNormalized({axis.x, axis.y, axis.z, 0.0});
    }
    return ToFloatNormalized({c.x, c.y, c.z, w1});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    DVec f = ToD(forward);
    double lf = Length(f);
    if (lf < 1e-20) return Identity();
    f = Scaled(f, 1.0 / lf);
    DVec u = ToD(up);
    DVec r = DCross(u, f);  // left-handed: right = up x forward
    double lr = Length(r);
    // lr is the length of up times the sine of its angle to forward, so scaling the limit by up's
    // length makes this a pure angle test. A zero up also passes it, since 0 <= 0.
    if (lr <= 1e-6 * Length(u) || lr < 1e-20) return FromToRotation(Vector3::Forward(), forward);
    r = Scaled(r, 1.0 / lr);
    // up is only a hint: it is rebuilt from f and r, which are perpendicular unit vectors, so the
    // basis is orthonormal as FromBasis expects.
    return FromBasis(r, DCross(f, r), f);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    DQuat qa{a.x, a.y, a.z, a.w}, qb{b.x, b.y, b.z, b.w};
    double na = std::sqrt(qa.x * qa.x + qa.y * qa.y + qa.z * qa.z + qa.w * qa.w);
    double nb = std::sqrt(qb.x * qb.x + qb.y * qb.y + qb.z * qb.z + qb.w * qb.w);
    if (na == 0.0 || nb == 0.0) return 0.0f;
    double d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    double sb = (d < 0.0 ? -1.0 : 1.0) / nb;  // q and -q are the same rotation
    // The lengths of the difference and sum stay accurate for tiny angles, where acos of a dot
    // product near 1 loses digits. For the identity and a 90 degree turn they are about 0.765 and
    // 1.848, whose atan2 is 22.5 degrees, a quarter of the result.
    double dx = qa.x / na - qb.x * sb, dy = qa.y / na - qb.y * sb, dz = qa.z / na - qb.z * sb,
           dw = qa.w / na - qb.w * sb;
    double px = qa.x / na + qb.x * sb, py = qa.y / na + qb.y * sb, pz = qa.z / na + qb.z * sb,
           pw = qa.w / na + qb.w * sb;
    // The 4D angle between unit a and b is 2 atan2(|a - b|, |a + b|); the rotation angle is twice it.
    double half = 2.0 * std::atan2(std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw),
                                   std::sqrt(px * px + py * py + pz * pz + pw * pw));
    return static_cast<float>(2.0 * half * kRad2Deg);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    DQuat qa{a.x, a.y, a.z, a.w}, qb{b.x, b.y, b.z, b.w};
    double na = std::sqrt(qa.x * qa.x + qa.y * qa.y + qa.z * qa.z + qa.w * qa.w);
    double nb = std::sqrt(qb.x * qb.x + qb.y * qb.y + qb.z * qb.z + qb.w * qb.w);
    if (na == 0.0 || nb == 0.0) return Identity();
    qa = {qa.x / na, qa.y / na, qa.z / na, qa.w / na};
    qb = {qb.x / nb, qb.y / nb, qb.z / nb, qb.w / nb};
    double d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    // Flipping b selects the shorter arc, and d must flip with it because theta is derived from d.
    // As a result t = 1 can return -b, which operator== does not treat as equal to b.
    if (d < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    double ka, kb;
    // Near-equal inputs make sinTheta approach 0, so the weights below would tend to 0 / 0. At
    // this angle linear weights are practically the same.
    if (d > 1.0 - 1e-9) {
        ka = 1.0 - t;
        kb = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double sinTheta = std::sin(theta);
        // theta is half the rotation angle. For rotations 90 degrees apart, theta is 45 degrees
        // and t = 0.5 gives both weights sin(22.5) / sin(45) = 0.541.
        ka = std::sin((1.0 - t) * theta) / sinTheta;
        kb = std::sin(t * theta) / sinTheta;
    }
    return ToFloatNormalized(
        {ka * qa.x + kb * qb.x, ka * qa.y + kb * qb.y, ka * qa.z + kb * qb.z, ka * qa.w + kb * qb.w});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Same shorter-arc flip as in SlerpUnclamped. The inputs are not normalised first, so a longer
    // quaternion pulls the blend towards itself.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Returning here avoids dividing by a zero angle and hands back to exactly, without rounding
    // or a sign flip.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    // With 90 degrees between them and a limit of 30, t is 1/3. A negative limit gives a negative
    // t and turns away from to.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace engine
