#pragma once
#include "engine/math/color.h"

// What the board reads of the player's state where there may be no player manager.
namespace BoardPlayerState {

// The dark colour of the roll multiplier in use; white without a player manager.
engine::Color CurrentRollMultiplierDarkColor();

}  // namespace BoardPlayerState
