/*
 * Turns die contacts in the simulated throw into feedback during the replay. A contact raises
 * active, the next recorded step stores it, and ReplaySimulation plays the haptic and the model's
 * effect on reaching that step.
 */
#include "game/board/board_object_behaviour_dynamic_obstacle_collide_effect.h"

#include "game/board/board_object.h"
#include "game/board/board_object_model.h"
#include "game/services/haptic_manager.h"

void BoardObjectBehaviourDynamicObstacleCollideEffect::SubscribeToParent(BoardObject& parent) {
    parent.OnCollisionEnterAction.Add(this,
                                      &BoardObjectBehaviourDynamicObstacleCollideEffect::OnCollisionEnter);
}

void BoardObjectBehaviourDynamicObstacleCollideEffect::UnsubscribeFromParent(BoardObject& parent) {
    parent.OnCollisionEnterAction.Remove(this,
                                         &BoardObjectBehaviourDynamicObstacleCollideEffect::OnCollisionEnter);
}

// Live contacts are ignored because the feedback is driven by the record alone.
void BoardObjectBehaviourDynamicObstacleCollideEffect::OnCollisionEnter(const engine::Collision& collision) {
    if (IsLive()) return;
    if (HasTag(collision, "Dice")) active = true;
}

void BoardObjectBehaviourDynamicObstacleCollideEffect::DoFixedUpdateAndRecord(int simulationStep) {
    BoardObjectBehaviourDynamic::DoFixedUpdateAndRecord(simulationStep);
    // Lowered right after recording, so one contact marks one step; left up, it would set off the
    // effect on each later step.
    active = false;
}

void BoardObjectBehaviourDynamicObstacleCollideEffect::ReplaySimulation(int replayStep) {
    BoardObjectBehaviourDynamic::ReplaySimulation(replayStep);
    // The step is checked before it is used as an index.
    if (!ValidStep(replayStep) || !recordInformation[static_cast<size_t>(replayStep)].active) return;
    BoardObject* object = parentObject();
    BoardObjectModel* model = object ? object->boardObjectModel.Get() : nullptr;
    // Without a model there is neither haptic nor effect.
    if (!model) return;
    if (auto* haptics = HapticManager::Instance()) haptics->PlayTransientHaptic(0.8f, 1.0f);
    model->OnCollideEffect.Play();
}
