/*
 * Asks the player manager afresh on each call, so callers need no pointer to it.
 */
#include "game/board/board_player_state.h"

#include "game/player/player_manager.h"

namespace BoardPlayerState {

engine::Color CurrentRollMultiplierDarkColor() {
    const auto* player = PlayerManager::Instance();
    return player ? player->GetCurrentRollMultiplierDarkColor() : engine::Color::White();
}

}  // namespace BoardPlayerState
