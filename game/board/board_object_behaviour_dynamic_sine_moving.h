#pragma once
#include <optional>

#include "game/board/board_object_behaviour_dynamic_moving.h"

// A mover that travels horizontally at constant speed towards each target while bobbing along its
// up axis; its parameter record serves as the moving record too.
class BoardObjectBehaviourDynamicSineMoving : public BoardObjectBehaviourDynamicMoving {
public:
    std::optional<BoardObjectBehaviourDynamicSineMovingData> behaviourData;
    engine::Vector3 axis;
    engine::Vector3 pos;
    engine::Vector3 currentPos;
    engine::Vector3 targetPos;
    engine::Vector3 moveDir;
    float currentMoveTime = 0.0f;

    using BoardObjectBehaviourDynamicMoving::SetData;
    virtual void SetData(const BoardObjectBehaviourDynamicSineMovingData& data);

protected:
    void DoMove() override;
    bool TargetReached() override;
    void OnTeleported() override;
    void OnTargetChanged() override;
    const BoardObjectBehaviourDynamicMovingData* movingData() const override;

private:
    // Horizontal, normalised, from `from` towards the current target; zero without one.
    engine::Vector3 HorizontalDirectionToTarget(engine::Vector3 from) const;
    void RaiseByMagnitude();
};
