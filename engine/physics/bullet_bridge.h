#pragma once
// Conversions and tuning shared by the physics sources; not for game code.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine::detail {

// Both sides use the same quaternion algebra (q * v * q^-1) and cross product, so components map
// one to one; handedness only changes how the numbers are drawn, not the maths.
inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Quaternion rotation, Vector3 position) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
inline bool SameVector(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A body rests after its speed and turn rate stayed below these for kSleepDelay seconds.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kSleepDelay = 0.4f;

}  // namespace engine::detail
