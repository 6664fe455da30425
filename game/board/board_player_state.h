#pragma once
#include "engine/math/color.h"

// What the board reads of the player's state beyond plain fields, with the player manager's rules.
namespace BoardPlayerState {

// The dark colour of the roll multiplier in use; white without a player manager, a list, an index
// inside it, a colour that parses, or while the ATM screen is current.
engine::Color CurrentRollMultiplierDarkColor();

}  // namespace BoardPlayerState
