/*
 * Turns a radius, a whole length and an axis into one of Bullet's three capsule shapes. The
 * setters store a value and mark the shape stale through ShapeChanged; the scaling waits until
 * MakeShape.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_bridge.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // The clamp leaves 1 as the one value that reaches the default case in MakeShape.
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    float axisScale = direction_ == 0 ? scale.x : direction_ == 1 ? scale.y : scale.z;
    float sideScale = direction_ == 0   ? std::max(scale.y, scale.z)
                      : direction_ == 1 ? std::max(scale.x, scale.z)
                                        : std::max(scale.x, scale.y);
    float radius = std::max(std::fabs(radius_) * sideScale, 1e-4f);
    // Bullet's height is the straight part between the two caps.
    float straight = std::max(std::fabs(height_) * axisScale - 2.0f * radius, 0.0f);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

}  // namespace engine
