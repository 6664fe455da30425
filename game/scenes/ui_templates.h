#pragma once
#include "game/ui/ui_manager.h"

namespace GameScenes {

// The UI manager's canvas, spinner and the templates of its screens and popups.
void ConfigureUIManager(UIManager& ui);

}  // namespace GameScenes
