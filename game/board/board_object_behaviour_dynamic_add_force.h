#pragma once
#include <optional>

#include "engine/physics/collider.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/worlds/world_records.h"

// A pad that is on for activeTime and off for inactiveTime, alternately, starting on; while on it
// pushes every die inside it upwards in proportion to the die's speed, at every physics step,
// simulated or live, so the pushes shape the simulated throw.
class BoardObjectBehaviourDynamicAddForce : public BoardObjectBehaviourDynamic {
public:
    std::optional<BoardObjectBehaviourDynamicAddForceData> behaviourData;

    BoardObjectBehaviourDynamicAddForce();

    void DoFixedUpdate() override;
    void ReplaySimulation(int replayStep) override;

protected:
    void SubscribeToParent(BoardObject& parent) override;
    void UnsubscribeFromParent(BoardObject& parent) override;

private:
    void OnTriggerStay(engine::Collider* other);
    void PlaySwitchEffect();
};
