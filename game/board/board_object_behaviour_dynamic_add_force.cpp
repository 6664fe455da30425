/*
 * Switches an upward push on dice on and off by a timer. DoFixedUpdate flips active when the
 * current phase has run out, and OnTriggerStay pushes only while it is set. In a simulated throw
 * the flips are silent, and ReplaySimulation plays their effects where the recorded flag changes.
 */
#include "game/board/board_object_behaviour_dynamic_add_force.h"

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/board/board_object.h"
#include "game/board/board_object_model.h"

BoardObjectBehaviourDynamicAddForce::BoardObjectBehaviourDynamicAddForce() {
    active = true;
    previousActive = true;
}

void BoardObjectBehaviourDynamicAddForce::SubscribeToParent(BoardObject& parent) {
    parent.OnTriggerStayAction.Add(this, &BoardObjectBehaviourDynamicAddForce::OnTriggerStay);
}

void BoardObjectBehaviourDynamicAddForce::UnsubscribeFromParent(BoardObject& parent) {
    parent.OnTriggerStayAction.Remove(this, &BoardObjectBehaviourDynamicAddForce::OnTriggerStay);
}

void BoardObjectBehaviourDynamicAddForce::OnTriggerStay(engine::Collider* other) {
    if (!active || !behaviourData || !HasTag(other, "Dice")) return;
    engine::Rigidbody* body = other->attachedRigidbody();
    if (!body) return;
    // The push grows with the die's speed in any direction: speed 4 with a multiplier of 0.5 gives
    // a force of 2, and a die at rest gets none.
    body->AddForce(engine::Vector3::Up() * body->velocity().Magnitude() * behaviourData->speedMultiplier,
                   engine::ForceMode::Force);
}

void BoardObjectBehaviourDynamicAddForce::DoFixedUpdate() {
    currentTimer += engine::Time::FixedDeltaTime();
    float limit = 0.0f;
    if (behaviourData) limit = active ? behaviourData->activeTime : behaviourData->inactiveTime;
    // The time must be exceeded, not just reached. With steps of 0.25 and an active time of 2, the
    // flip comes at 2.25, and the extra 0.25 is dropped.
    if (currentTimer > limit) {
        currentTimer = 0.0f;
        active = !active;
        if (IsLive()) PlaySwitchEffect();
    }
    previousActive = active;
}

void BoardObjectBehaviourDynamicAddForce::ReplaySimulation(int replayStep) {
    // Loads the step's active flag, so it must run before the comparison.
    BoardObjectBehaviourDynamic::ReplaySimulation(replayStep);
    if (active != previousActive) PlaySwitchEffect();
    previousActive = active;
}

void BoardObjectBehaviourDynamicAddForce::PlaySwitchEffect() {
    BoardObject* object = parentObject();
    BoardObjectModel* model = object ? object->boardObjectModel.Get() : nullptr;
    if (!model) return;
    if (active)
        model->OnAddForceStartEffect.Play();
    else
        model->OnAddForceEndEffect.Play();
}
