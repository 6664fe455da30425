#pragma once
#include "game/ui/ui_screen.h"

// A screen shell whose content is its asset's; no flow of the game opens it.
class PauseScreen : public UIScreen {};
