/*
 * Turns a radius and a world scale into a Bullet sphere, reporting each edit through ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_bridge.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    float largest = std::max({scale.x, scale.y, scale.z});
    // A negative radius counts as positive and zero becomes 0.0001; radius 0.5 at scale (1, 2, 3)
    // gives 1.5.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * largest, 1e-4f));
}

}  // namespace engine
