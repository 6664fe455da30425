#pragma once
#include "game/board/board_object_behaviour.h"
#include "game/worlds/world_save_records.h"

// Keeps the object's state in the world save file ("wsd.dat"), so broken breakables stay broken
// across sessions. Writes only once the tutorial is over.
class BoardObjectBehaviourSave : public BoardObjectBehaviour {
public:
    using ObjectSaveState = WorldBoardObjectSaveData::ObjectSaveState;

    // Sets the object's saved state and writes the whole file, when there is a record for it.
    void SetSaveState(ObjectSaveState state);

protected:
    void SubscribeToParent(BoardObject& parent) override;
    void UnsubscribeFromParent(BoardObject& parent) override;

private:
    void OnIntroEffectEnd();
    void OnDestroyableStateChanged(bool destroyed);
};
