#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"

class BoardObjectBehaviourWaveDrop;

// The mover of a wave object: carries breakables across the board and lets them show when it
// reappears after its jump back to the start.
class BoardObjectBehaviourWave : public BoardObjectBehaviourDynamicMoving {
public:
    std::vector<engine::Ref<BoardObjectBehaviourWaveDrop>> drops;

    void SetParentObject(BoardObject* parent) override;
    void AddDrop(BoardObjectBehaviourWaveDrop* drop);
    // True only for a drop that rides this wave and is shown on it; then it leaves the list.
    bool RemoveDrop(BoardObjectBehaviourWaveDrop* drop);

protected:
    void OnDestroy() override;
    void OnTeleportedUI() override;

private:
    engine::Ref<Board> waveBoard_;
};
