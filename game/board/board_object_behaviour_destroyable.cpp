/*
 * Takes a breakable from whole to destroyed on a die's contact, and to hidden once its effect is
 * over. The contact starts the destroy effect and a backup timer together, and whichever ends
 * first hides the object through OnDestroyEffectEnd. A saved state is restored when all behaviours
 * have been created, and DoSpawn makes the object whole again.
 */
#include "game/board/board_object_behaviour_destroyable.h"

#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/board/board_object_behaviour_save.h"
#include "game/board/board_object_model.h"
#include "game/services/haptic_manager.h"

void BoardObjectBehaviourDestroyable::SubscribeToParent(BoardObject& parent) {
    parent.OnTriggerEnterAction.Add(this, &BoardObjectBehaviourDestroyable::OnTriggerEnter);
    parent.OnAllBehavioursCreatedAction.Add(this, &BoardObjectBehaviourDestroyable::OnAllBehavioursCreated);
    parent.OnDestroyEffectEndAction.Add(this, &BoardObjectBehaviourDestroyable::OnDestroyEffectEnd);
}

void BoardObjectBehaviourDestroyable::UnsubscribeFromParent(BoardObject& parent) {
    parent.OnTriggerEnterAction.Remove(this, &BoardObjectBehaviourDestroyable::OnTriggerEnter);
    parent.OnAllBehavioursCreatedAction.Remove(this,
                                               &BoardObjectBehaviourDestroyable::OnAllBehavioursCreated);
    parent.OnDestroyEffectEndAction.Remove(this, &BoardObjectBehaviourDestroyable::OnDestroyEffectEnd);
}

void BoardObjectBehaviourDestroyable::OnAllBehavioursCreated() {
    BoardObject* object = parentObject();
    // Without a save behaviour or a record the object keeps its current state and no state event
    // is raised.
    if (!object || !object->behaviourSave) return;
    const WorldBoardObjectSaveData* record = object->GetSaveData();
    if (!record) return;
    destroyed_ = record->saveState == WorldBoardObjectSaveData::ObjectSaveState::Destroyed;
    object->OnDestroyableStateChanged(destroyed_);
}

void BoardObjectBehaviourDestroyable::OnTriggerEnter(engine::Collider* other) {
    // While the throw is simulated a die passes through: the breakable breaks in the replay.
    if (destroyed_ || !HasTag(other, "Dice") || !BoardObjectBehaviourDynamic::IsLive()) return;
    BoardObject* object = parentObject();
    if (!object) return;
    // Set at the contact, not at the end of the effect, so a second die entering meanwhile cannot
    // destroy it again.
    destroyed_ = true;
    if (BoardObjectModel* model = object->boardObjectModel.Get()) {
        if (auto* haptics = HapticManager::Instance())
            haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Laser);
        model->OnDestroyEffect.Play();
    }
    object->OnDestroyDestroyableObject();
    if (backup_) StopCoroutine(backup_);
    backup_ = StartCoroutine(DestroyEffectBackup());
}

engine::Coroutine BoardObjectBehaviourDestroyable::DestroyEffectBackup() {
    co_await engine::WaitForSeconds(maxDestroyEffectTime);
    // Cleared first, because OnDestroyEffectEnd stops any coroutine still noted here and this one
    // is the caller.
    backup_ = 0;
    OnDestroyEffectEnd();
}

void BoardObjectBehaviourDestroyable::OnDestroyEffectEnd() {
    // An effect that ends after 1.5 seconds cancels the timer here, so the default 4 second limit
    // does not hide the object a second time.
    if (backup_) StopCoroutine(backup_);
    backup_ = 0;
    if (BoardObject* object = parentObject()) object->OnDestroyableStateChanged(true);
}

void BoardObjectBehaviourDestroyable::DoSpawn() {
    BoardObject* object = parentObject();
    if (!object) return;
    destroyed_ = false;
    // The object is shown before its spawn effect plays.
    object->OnDestroyableStateChanged(false);
    if (BoardObjectModel* model = object->boardObjectModel.Get()) model->OnSpawnEffect.Play();
}
