#pragma once
#include "engine/physics/collision.h"
#include "game/board/board_object_behaviour_dynamic.h"

// An unbreakable: a die's contact during the simulated throw counts as a hit at once, and its
// reward animation is asked for when the replay reaches the step of that contact. Contacts while
// physics runs live are ignored.
class BoardObjectBehaviourUndestroyable : public BoardObjectBehaviourDynamic {
public:
    void DoFixedUpdateAndRecord(int simulationStep) override;
    void ReplaySimulation(int replayStep) override;

protected:
    void SubscribeToParent(BoardObject& parent) override;
    void UnsubscribeFromParent(BoardObject& parent) override;

private:
    void OnCollisionEnter(const engine::Collision& collision);
};
