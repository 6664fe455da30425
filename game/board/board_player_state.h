#pragma once
#include "engine/math/color.h"

class PlayerManager;

// What the board reads and changes of the player's state beyond plain fields, by the player
// manager's rules. The super crown's are the world's (Normal boards) and the cash tourney's.
namespace BoardPlayerState {

// The dark colour of the roll multiplier in use; white without a player manager, a list, an index
// inside it, a colour that parses, or while the ATM screen is current.
engine::Color CurrentRollMultiplierDarkColor();

// Remaining over total life points, 0 to 1; 0 without a crown or with a total of 0 or less.
float WorldSuperCrownHealth(const PlayerManager& player);
float TourneySuperCrownHealth(const PlayerManager& player);
// One life point off (not below 0) and one crown hit counted for the roll's end.
void SuperCrownTakeDamage(PlayerManager& player);
void TourneySuperCrownTakeDamage(PlayerManager& player);
// One point off the simulated life points, which have no lower limit.
void SuperCrownTakeDamageSimulated(PlayerManager& player);
void TourneySuperCrownTakeDamageSimulated(PlayerManager& player);

}  // namespace BoardPlayerState
