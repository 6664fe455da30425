#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

// What the board's colliders call in a minigame scene, without knowing the minigame.

// Something a die wears down by hitting it (a daily-reward box).
class DamageableObject {
public:
    virtual ~DamageableObject() = default;
    virtual void OnCollide(engine::Vector3 point) = 0;
};

// The scene's manager that hears of a die stopped dead by a stop-effect collider. One at a time: the
// manager of the scene registers itself while it lives.
class DiceStopEffectListener {
public:
    virtual ~DiceStopEffectListener() = default;
    virtual void OnDiceStopEffect() = 0;

    static void Register(engine::Component* listener) { current_ = listener; }
    static void Unregister(engine::Component* listener) {
        if (current_.Get() == listener) current_.Reset();
    }
    static DiceStopEffectListener* Current() { return dynamic_cast<DiceStopEffectListener*>(current_.Get()); }

private:
    static inline engine::Ref<engine::Component> current_;
};
