#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"

class BoardObjectModel;

// On each collider of a model: hands its trigger-enter, trigger-stay and collision-enter reports
// to the model.
class ColliderEffect : public engine::Component, public engine::ContactListener {
public:
    engine::Ref<BoardObjectModel> parentObject;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
