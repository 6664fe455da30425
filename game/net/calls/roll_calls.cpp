/*
 * Sends the calls around a dice roll: loading the world map, starting and ending a game, the
 * jackpot and the free daily rolls. DiceGameStart and DiceGameEnd belong together: the end call
 * reports the game id kept in the player's diceGameStartData, so that data should be in place
 * before the end is sent. Both also tell the server whether the tutorial is running.
 */
#include "game/net/game_network_manager.h"
#include "game/net/requests/roll_requests.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"

namespace {

// The tutorial runs while an onboarding manager exists and says it is not done.
bool TutorialRunning() {
    auto* onboarding = OnboardingManager::Instance();
    // Without an onboarding manager this is false, so a roll then counts as an ordinary one.
    return onboarding && !onboarding->IsOnboardingDone();
}

}  // namespace

void GameNetworkManager::LoadWorldMapTemplate(const std::string& worldId, Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<WorldMapRequest>();
    // The world id belongs to the request and not to a body, so it must be set before Send.
    request->SetWorldId(worldId);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::DiceGameStart(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto* player = PlayerManager::Instance();
    auto request = NetworkRequest::Create<DiceGameStartRequest>();
    auto body = std::make_shared<DiceGameStartRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // The start names the world the player has entered, while DiceGameEnd takes its world from the
    // caller's worldName.
    body->worldId = player->enteredWorldId;
    body->onboarding = TutorialRunning();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::DiceGameEnd(const std::string& worldName, int32_t breakablesCount, int32_t unBreakablesCount,
                                     Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto* player = PlayerManager::Instance();
    auto request = NetworkRequest::Create<DiceGameEndRequest>();
    auto body = std::make_shared<DiceGameEndRequest::RequestHelper>();
    // Read once, so that the two fields derived from it cannot disagree: with the tutorial
    // running, onboarding is true and nextDiceGame false; otherwise it is the other way round.
    bool onboarding = TutorialRunning();
    body->uid = CurrentPlayerId();
    body->worldId = worldName;
    // With no start data the field keeps its default and the end call is still sent, naming no
    // current game from here.
    if (player->diceGameStartData) body->gameId = GameNetworkRequest::TextOrNone(player->diceGameStartData->gameId);
    body->previousGameId = GameNetworkRequest::TextOrNone(player->previousGameId);
    body->nextDiceGame = !onboarding;
    // The multiplier, like crownHits below, is taken from the player when the end is sent, not
    // when the game started. Changing either on the player before this call changes what is
    // reported.
    body->rollMultiplier = player->GetCurrentRollMultiplierValue();
    body->breakablesCount = breakablesCount;
    body->unBreakablesCount = unBreakablesCount;
    body->onboarding = onboarding;
    body->crownHits = player->crownHits;
    request->SetRequestPayload(body);
    // The one call that starts without the busy flag.
    Send(request, std::move(onSuccess), std::move(onError), false);
}

void GameNetworkManager::CollectJackpot(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<CollectJackpotRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::JackpotReset(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<JackpotResetRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::UpdateFreeDailyRolls(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<UpdateFreeDailyRollsRequest>();
    auto body = std::make_shared<UpdateFreeDailyRollsRequest::RequestHelper>();
    // The uid is the one field set here; the request type alone tells this call from
    // DismissFreeDailyRolls, whose body is filled the same way.
    body->uid = CurrentPlayerId();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::DismissFreeDailyRolls(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<DismissFreeDailyRollsRequest>();
    auto body = std::make_shared<DismissFreeDailyRollsRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}
