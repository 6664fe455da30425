#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A sphere around center; its radius scales with the largest axis of the world scale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::Zero();
    float radius_ = 0.5f;
};

}  // namespace engine
