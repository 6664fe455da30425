#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z). height is the whole length, caps
// included; it never gets shorter than the two caps. The radius scales with the larger of the two
// other axes of the world scale, the height with the capsule's own axis.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int direction);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::Zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
