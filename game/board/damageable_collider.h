#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"

class DailyRewardBoxObject;

// On the colliders of a daily-reward box's model: every die that hits them hits the box, at the
// collision's first contact point.
class DamageableCollider : public engine::Component, public engine::ContactListener {
public:
    engine::Ref<DailyRewardBoxObject> parentObject;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
