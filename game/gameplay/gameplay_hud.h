#pragma once
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/ui/hud_base.h"

// The bar over the board: the currency counters and the exit button, which leaves the world.
class GameplayHud : public HudBase {
public:
    engine::Ref<engine::Button> exitButton;

    // Leaves the world when a session exists.
    void OnExitButton();
};
