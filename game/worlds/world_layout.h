#pragma once
#include <string_view>

#include "game/gameplay/dice_game_progress_start_data.h"

class WorldLayout {
public:
    // A fresh record; the world id is not read.
    static DiceGameProgressStartData GetStartData(std::string_view /*worldId*/) { return {}; }
};
