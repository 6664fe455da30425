/*
 * Maps events of the parent object to a saved state and writes it out. Both handlers go through
 * SetSaveState, which the wave drop also calls directly when it lands. The state is set on the
 * object's record before the save is asked for.
 */
#include "game/board/board_object_behaviour_save.h"

#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/core/debug_logs.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/worlds/worlds_manager.h"

void BoardObjectBehaviourSave::SubscribeToParent(BoardObject& parent) {
    parent.OnIntroEffectEndAction.Add(this, &BoardObjectBehaviourSave::OnIntroEffectEnd);
    parent.OnDestroyableStateChangedAction.Add(this, &BoardObjectBehaviourSave::OnDestroyableStateChanged);
}

void BoardObjectBehaviourSave::UnsubscribeFromParent(BoardObject& parent) {
    parent.OnIntroEffectEndAction.Remove(this, &BoardObjectBehaviourSave::OnIntroEffectEnd);
    parent.OnDestroyableStateChangedAction.Remove(this, &BoardObjectBehaviourSave::OnDestroyableStateChanged);
}

void BoardObjectBehaviourSave::OnIntroEffectEnd() {
    SetSaveState(ObjectSaveState::Active);
}

// An object that is restored goes back to Init, not Active; it becomes Active when its intro
// effect ends.
void BoardObjectBehaviourSave::OnDestroyableStateChanged(bool destroyed) {
    SetSaveState(destroyed ? ObjectSaveState::Destroyed : ObjectSaveState::Init);
}

void BoardObjectBehaviourSave::SetSaveState(ObjectSaveState state) {
    // The tutorial's boards are its own: nothing of them is kept.
    if (auto* onboarding = OnboardingManager::Instance(); onboarding && !onboarding->IsOnboardingDone())
        return;
    // Without an onboarding manager, saving goes ahead as if the tutorial were done.
    auto* worlds = WorldsManager::Instance();
    BoardObject* object = parentObject();
    // An object without a board or save context is skipped silently, while a missing record is
    // logged. Neither creates a record.
    if (!worlds || !object || !object->board || !object->HasSaveContext()) return;
    WorldBoardObjectSaveData* record = object->GetSaveData();
    if (!record) {
        DebugLogs::Log("[save] BoardObjectBehaviourSave.SetSaveState NO SAVE DATA!! objectId = " +
                       object->objectId);
        return;
    }
    record->saveState = state;
    worlds->SaveWorldsSaveData();
}
