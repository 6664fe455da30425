/*
 * Puts the current player's id into the path of three account calls, reading it from the network
 * manager when GetUrl runs, not when the request is made.
 */
#include "game/net/requests/account_requests.h"

#include "game/net/game_network_manager.h"

std::string GameDataRequest::GetUrl() const { return GameNetworkRequest::GetUrl() + "/gamedata/" + GameNetworkManager::CurrentPlayerId(); }

std::string GetBalanceRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/balance/public/" + GameNetworkManager::CurrentPlayerId();
}

std::string GetUserAppStatusRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/userappstatus/" + GameNetworkManager::CurrentPlayerId();
}
