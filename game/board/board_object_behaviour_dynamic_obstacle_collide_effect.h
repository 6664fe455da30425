#pragma once
#include "engine/physics/collision.h"
#include "game/board/board_object_behaviour_dynamic.h"

// Makes an obstacle flash and buzz where a die hit it, at the replayed moment of the hit.
class BoardObjectBehaviourDynamicObstacleCollideEffect : public BoardObjectBehaviourDynamic {
public:
    void DoFixedUpdateAndRecord(int simulationStep) override;
    void ReplaySimulation(int replayStep) override;

protected:
    void SubscribeToParent(BoardObject& parent) override;
    void UnsubscribeFromParent(BoardObject& parent) override;

private:
    void OnCollisionEnter(const engine::Collision& collision);
};
