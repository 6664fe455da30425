/*
 * Builds the three minigame addresses that hang on the player or the running attack session,
 * reading the ids anew at each GetUrl call.
 */
#include "game/net/requests/minigame_requests.h"

#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"

std::string AttacksListRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/revenge/" + GameNetworkManager::CurrentPlayerId();
}

std::string RetrieveVarnelRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/uservarnel/" + GameNetworkManager::CurrentPlayerId();
}

std::string UpdateATMAttackMinigameRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/minigame/attack/" + CurrentAttackMinigameId();
}

std::string UpdateATMAttackMinigameRequest::CurrentAttackMinigameId() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->atmAttackMinigameSessionUpdateData) return {};
    // A session without an id also gives an empty string, and the path then ends in
    // "/minigame/attack/".
    return player->atmAttackMinigameSessionUpdateData->attackMinigameId.value_or("");
}
