/*
 * Builds the competition URLs that carry the current player's id, taken from the network manager
 * at the moment of the call.
 */
#include "game/net/requests/competition_requests.h"

#include "game/net/game_network_manager.h"

std::string GetUserTournamentDataRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/tournament/common/" + GameNetworkManager::CurrentPlayerId();
}

std::string UnclaimedTournamentPrizeRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/tournament/common/unclaimed/" +
           GameNetworkManager::CurrentPlayerId();
}

std::string GetTourneyTypesRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/tourney/templates/" + GameNetworkManager::CurrentPlayerId();
}

std::string GetTourneyHistoryRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/tourney/" + GameNetworkManager::CurrentPlayerId();
}

// Shares its prefix with the history call; for player p1 and event e7 the path ends in
// /tourney/p1/leaderboard/e7, so eventId must be set before this runs.
std::string GetTourneyLeaderboardRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/tourney/" + GameNetworkManager::CurrentPlayerId() +
           "/leaderboard/" + eventId;
}
