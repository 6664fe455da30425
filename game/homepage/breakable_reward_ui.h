#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

// One entry of the completed-world rewards panel: an unlocked and a locked look.
class BreakableRewardUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> activeLayer;
    engine::Ref<engine::GameObject> lockedLayer;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
};
