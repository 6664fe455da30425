#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"

namespace engine {
class GameObject;
}

// The ATM a minigame throws at. Its parts report the dice that touch them through ATMCollider; the
// attack's and the cash-out's machines decide what each part means.
class ATMObject : public engine::Component {
public:
    virtual void OnCollisionBody() {}
    virtual void OnCollisionShield() {}
    virtual void OnCollisionTarget() {}
    virtual void OnCollisionBounds() {}
};

// One collider of the ATM or of the scene's edges. Every contact a die begins with it is reported
// to the machine as the part's, repeated ones of the same die too.
class ATMCollider : public engine::Component, public engine::ContactListener {
public:
    enum class ATMPart { Body = 0, Shield = 1, Target = 2, Bounds = 3 };

    static constexpr const char* kDiceTag = "Dice";

    ATMPart part = ATMPart::Body;
    engine::Ref<ATMObject> parentObject;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Report(const engine::GameObject* other) const;
};

// Base of the ATM's own screen.
class ATMScreenObject : public engine::Component {};
