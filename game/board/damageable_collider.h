#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"

// On the colliders of a damageable object's model (a daily-reward box): every die that hits them
// hits the object, at the collision's first contact point.
class DamageableCollider : public engine::Component, public engine::ContactListener {
public:
    // A component that is a DamageableObject.
    engine::Ref<engine::Component> parentObject;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
