#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector2.h"
#include "game/ui/ui_manager.h"

// The world screens' assets: the gameplay screen with its roll button, HUD and jackpot, the
// roll-win screen with its tiles, the pause screen, and the jackpot and end-game popups.
class JackpotWidget;

namespace GameplayTemplates {

engine::ObjectTemplate GameplayScreenTemplate();
// A world's jackpot widget (or its board-panel variant) under the parent; the homepage shows one too.
JackpotWidget* BuildJackpotWidget(engine::GameObject* parent, engine::Vector2 position, bool boardPanel);
engine::ObjectTemplate GameplayRollWinScreenTemplate();

// Replaces the gameplay screen's entry of the UI manager and adds the others.
void Configure(UIManager& ui);

}  // namespace GameplayTemplates
