#pragma once
#include <cstdint>

#include "engine/core/coroutine.h"
#include "engine/physics/collider.h"
#include "game/board/board_object_behaviour.h"

// A breakable: the first die that enters it while physics runs live (in a throw: at the replayed
// moment) destroys it; it plays its destroy effect and is hidden when the effect ends, or at the
// latest maxDestroyEffectTime seconds after the contact.
class BoardObjectBehaviourDestroyable : public BoardObjectBehaviour {
public:
    float maxDestroyEffectTime = 4.0f;

    bool destroyed() const { return destroyed_; }
    // Brings a destroyed breakable back, whole and shown.
    void DoSpawn();

protected:
    void SubscribeToParent(BoardObject& parent) override;
    void UnsubscribeFromParent(BoardObject& parent) override;

private:
    void OnAllBehavioursCreated();
    void OnTriggerEnter(engine::Collider* other);
    void OnDestroyEffectEnd();
    engine::Coroutine DestroyEffectBackup();

    bool destroyed_ = false;
    uint64_t backup_ = 0;
};
