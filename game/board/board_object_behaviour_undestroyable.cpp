/*
 * Counts a die's contact during the simulated throw at once and defers its animation.
 * OnCollisionEnter reports the hit and raises active, the next recorded step stores that, and the
 * replay asks for the animation at the same step.
 */
#include "game/board/board_object_behaviour_undestroyable.h"

#include "game/board/board_object.h"

void BoardObjectBehaviourUndestroyable::SubscribeToParent(BoardObject& parent) {
    parent.OnCollisionEnterAction.Add(this, &BoardObjectBehaviourUndestroyable::OnCollisionEnter);
}

void BoardObjectBehaviourUndestroyable::UnsubscribeFromParent(BoardObject& parent) {
    parent.OnCollisionEnterAction.Remove(this, &BoardObjectBehaviourUndestroyable::OnCollisionEnter);
}

void BoardObjectBehaviourUndestroyable::OnCollisionEnter(const engine::Collision& collision) {
    if (IsLive()) return;
    if (!HasTag(collision, "Dice")) return;
    // Two contacts before the next recorded step report two hits but raise one flag, so the replay
    // asks for one animation.
    active = true;
    if (BoardObject* object = parentObject()) object->OnHitUndestroyableObject();
}

void BoardObjectBehaviourUndestroyable::DoFixedUpdateAndRecord(int simulationStep) {
    BoardObjectBehaviourDynamic::DoFixedUpdateAndRecord(simulationStep);
    // Lowered after recording, so later steps do not repeat the hit.
    active = false;
}

void BoardObjectBehaviourUndestroyable::ReplaySimulation(int replayStep) {
    BoardObjectBehaviourDynamic::ReplaySimulation(replayStep);
    if (!ValidStep(replayStep) || !recordInformation[static_cast<size_t>(replayStep)].active) return;
    if (BoardObject* object = parentObject()) object->OnHitUndestroyableObjectRewardAnim();
}
