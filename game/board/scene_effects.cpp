/*
 * Acts on bodies through scene colliders: one trigger pushes against a body's velocity, another
 * along it, and the stop collider brings a body tagged "Dice" to rest, then notifies the current
 * DiceStopEffectListener if there is one.
 */
#include "engine/physics/rigidbody.h"
#include "game/board/board_object_behaviour.h"
#include "game/board/minigame_hooks.h"
#include "game/board/slow_down_effect.h"
#include "game/board/speed_up_effect.h"
#include "game/board/stop_effect.h"

void SlowDownEffect::OnTriggerStay(engine::Collider* other) {
    // A collider without a rigidbody is passed over.
    if (engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr)
        body->AddForce(body->velocity() * -slowDownMultiplier, engine::ForceMode::Force);
}

void SpeedUpEffect::OnTriggerStay(engine::Collider* other) {
    // With the default multiplier of 0.2, a body moving at 10 gets a force of 2.
    if (engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr)
        body->AddForce(body->velocity() * speedUpMultiplier, engine::ForceMode::Force);
}

void StopEffect::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* body = collision.rigidbody;
    if (!body || !BoardObjectBehaviour::HasTag(collision, "Dice")) return;
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
    body->SetUseGravity(false);
    body->AddForce(engine::Vector3::Zero(), engine::ForceMode::Force);
    body->AddTorque(engine::Vector3::Zero(), engine::ForceMode::Force);
    // Last: setting a velocity wakes a body, and the die must stay at rest.
    body->Sleep();
    if (auto* listener = DiceStopEffectListener::Current()) listener->OnDiceStopEffect();
}
