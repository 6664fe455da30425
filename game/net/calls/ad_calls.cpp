/*
 * Sends the claims that follow a watched video, and the reset of the ad prompt counter. Two
 * templates cover nearly all of them: one body names just the player, the other adds the dice game
 * the offer came from, and the request type given as R decides which claim it is. The Zindle
 * Strike claim builds its own body because it also names the game before. The calls use
 * Guard::None, so they ask for no login guard here.
 */
#include "game/net/game_network_manager.h"
#include "game/net/requests/ad_requests.h"
#include "game/player/player_manager.h"

namespace {

// The dice game just played; none before the first game of the run, when the record made at
// start holds an empty id.
std::optional<std::string> CurrentGameId() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->diceGameStartData) return std::nullopt;
    return GameNetworkRequest::TextOrNone(player->diceGameStartData->gameId);
}

// A claim that names only the player.
template <class R>
void SendPlayerClaim(GameNetworkManager& network, GameNetworkManager::Callback onSuccess,
                     GameNetworkManager::Callback onError) {
    // R has to be a request that accepts the player-only body, since the body type is fixed here
    // and not taken from R.
    auto request = NetworkRequest::Create<R>();
    auto body = std::make_shared<PlayerIdRequestHelper>();
    body->uid = GameNetworkManager::CurrentPlayerId();
    request->SetRequestPayload(body);
    network.Send(request, std::move(onSuccess), std::move(onError));
}

// A post-roll claim: the player and the dice game the offer belongs to.
template <class R>
void SendGameClaim(GameNetworkManager& network, GameNetworkManager::Callback onSuccess,
                   GameNetworkManager::Callback onError) {
    auto request = NetworkRequest::Create<R>();
    auto body = std::make_shared<AdGameClaimBody>();
    body->uid = GameNetworkManager::CurrentPlayerId();
    // Read when the claim is made, not when the offer was shown: a game started in between would
    // be the one named. Without a game id the claim is still sent, with the field left empty.
    body->gameId = CurrentGameId();
    request->SetRequestPayload(body);
    network.Send(request, std::move(onSuccess), std::move(onError));
}

}  // namespace

void GameNetworkManager::ClaimAdWatchRolls(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendPlayerClaim<WatchAnAdRequest>(*this, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimAdWatchRollsDelivery(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendPlayerClaim<AdWatchRollsDeliveryRequest>(*this, std::move(onSuccess), std::move(onError));
}

// Belongs to one dice game, so it goes through SendGameClaim, while the two roll claims above
// depend on the player alone.
void GameNetworkManager::ClaimAdWatchCash(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendGameClaim<WatchAdDoubleCashRequest>(*this, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimWatchAdDoubleRolls(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendGameClaim<WatchAdDoubleRollsRequest>(*this, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimWatchAdDoubleTokens(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendGameClaim<WatchAdDoubleTokensRequest>(*this, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimWatchAdSnakeEyes(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendGameClaim<WatchAdSnakeEyesRequest>(*this, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimWatchAdZindleStrike(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<WatchAdZindleStrikeRequest>();
    auto body = std::make_shared<WatchAdZindleStrikeRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    body->gameId = CurrentGameId();
    // An id of its own, kept by the player beside the current game's record. Without a
    // PlayerManager the field stays at its default and the claim is sent all the same.
    if (auto* player = PlayerManager::Instance()) body->previousGameId = GameNetworkRequest::TextOrNone(player->previousGameId);
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

// Grants nothing in the call itself, but needs the same player-only body and so shares the
// template of the claims.
void GameNetworkManager::ResetAdPromptCounter(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    SendPlayerClaim<ResetAdCounterRequest>(*this, std::move(onSuccess), std::move(onError));
}
