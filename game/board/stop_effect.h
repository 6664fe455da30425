#pragma once
#include "engine/core/component.h"
#include "engine/physics/collision.h"

// On a collider of a scene: a die that hits it stops dead and stays where it is.
class StopEffect : public engine::Component, public engine::ContactListener {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
