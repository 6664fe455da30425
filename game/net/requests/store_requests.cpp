#include "game/net/requests/store_requests.h"

#include "game/net/game_network_manager.h"

std::string UnclaimedOffersRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/offer/getUnclaimed/" + GameNetworkManager::CurrentPlayerId();
}

std::string OrderHistoryRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/reward/order/" + GameNetworkManager::CurrentPlayerId();
}

std::string GetMembershipCardRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/puzzle/" + GameNetworkManager::CurrentPlayerId();
}
