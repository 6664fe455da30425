#pragma once
#include "engine/core/object_template.h"
#include "game/ui/ui_manager.h"

// The world screens' assets: the gameplay screen with its roll button, HUD and jackpot, the
// roll-win screen with its tiles, the pause screen, and the jackpot and end-game popups.
namespace GameplayTemplates {

engine::ObjectTemplate GameplayScreenTemplate();
engine::ObjectTemplate GameplayRollWinScreenTemplate();

// Replaces the gameplay screen's entry of the UI manager and adds the others.
void Configure(UIManager& ui);

}  // namespace GameplayTemplates
