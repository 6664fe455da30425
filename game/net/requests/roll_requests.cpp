/*
 * Builds the two jackpot addresses from one shared path, so claim and reset name player and world
 * in the same way.
 */
#include "game/net/requests/roll_requests.h"

#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"

namespace {

// "/jackpot/<player>/<entered world>/" as they are now.
std::string JackpotPath() {
    auto* player = PlayerManager::Instance();
    // Without a player manager the world part is empty and two slashes meet, as in
    // "/jackpot/p1//claim".
    return "/jackpot/" + GameNetworkManager::CurrentPlayerId() + "/" + (player ? player->enteredWorldId : "") + "/";
}

}  // namespace

std::string CollectJackpotRequest::GetUrl() const { return GameNetworkRequest::GetUrl() + JackpotPath() + "claim"; }

std::string JackpotResetRequest::GetUrl() const { return GameNetworkRequest::GetUrl() + JackpotPath() + "reset"; }
