#pragma once
#include "engine/core/component.h"
#include "engine/physics/collision.h"

// On a trigger of a scene: speeds up every body inside it in proportion to its velocity, each step.
class SpeedUpEffect : public engine::Component, public engine::ContactListener {
public:
    float speedUpMultiplier = 0.2f;

    void OnTriggerStay(engine::Collider* other) override;
};
