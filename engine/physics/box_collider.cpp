/*
 * Builds Bullet's box from size and scale; the setters store a value and mark the shape stale
 * through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/bullet_bridge.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    constexpr float kMinHalf = 1e-4f;
    // btBoxShape takes half extents: size 2 at scale 3 gives 3, and a side of 0 becomes 0.0001.
    Vector3 half = detail::Abs(Vector3::Scale(size_, scale)) * 0.5f;
    return std::make_unique<btBoxShape>(
        btVector3(std::max(half.x, kMinHalf), std::max(half.y, kMinHalf), std::max(half.z, kMinHalf)));
}

}  // namespace engine
