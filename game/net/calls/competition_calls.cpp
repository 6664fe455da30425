/*
 * Sends the tournament, crown and tourney calls of GameNetworkManager. Each method takes the same
 * path: PassesGuard decides whether the call may go, a request is created, a shared RequestHelper
 * body is filled where the call carries one, and Send takes the request with both callbacks. A
 * refused guard, a missing path id or a missing refund selection returns early without running
 * either callback from here, so a caller cannot count on being told. Player state is read while
 * the body is built and must be up to date before the call.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/enum_names.h"
#include "game/core/debug_logs.h"
#include "game/core/global_enums.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/competition_requests.h"
#include "game/player/player_manager.h"

namespace {

// An empty id in a path would address another resource: the call is dropped instead.
bool HasPathId(const std::string& id, const char* call) {
    if (!id.empty()) return true;
    // Several methods share this check, so the call's name leads the text, as in
    // "GetTourneyLeaderboard: id for the path missing, not sent".
    DebugLogs::LogWarning(std::string(call) + ": id for the path missing, not sent");
    return false;
}

// Where a crown prize is paid: the redeem e-mail for a gift card, the PayPal address for cash (cash wins).
using RewardTypeTest = bool (PlayerManager::*)(std::string_view) const;
// The two crown claims differ in the PlayerManager test they pass as a member pointer; the test is
// given the name of a reward type and run on `player`. With no player, or with neither type
// available, the result is empty text.
std::string CrownPayoutEmail(const PlayerManager* player, RewardTypeTest available) {
    std::string email;
    if (!player) return email;
    if ((player->*available)(engine::EnumToName(GlobalEnums::CashoutRewardType::GIFT_CARD)))
        email = player->playerCredentials.playerRedeemEmail;
    // Runs after the gift card test and not as its else: with both types available, the redeem
    // e-mail set above is overwritten by paypalInfo, even when paypalInfo is empty. Swapping the
    // two tests would make the gift card win.
    if ((player->*available)(engine::EnumToName(GlobalEnums::CurrencyType::ATM_CASH)))
        email = player->playerCredentials.paypalInfo;
    return email;
}

// The running session's instance id; empty text without one.
std::string RunningSessionId(const PlayerManager* player) {
    if (!player || !player->playerTourneySessionData) return {};
    // instanceId is optional within a session too, so a session that has none yields the same
    // empty text as no session at all.
    return player->playerTourneySessionData->instanceId.value_or(std::string());
}

}  // namespace

void GameNetworkManager::GetUserTournamentData(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    // Create is handed no id, so this is the place in the method where an empty player id is
    // noticed. It logs a warning and returns; onError is not called.
    if (!HasPathId(CurrentPlayerId(), "GetUserTournamentData")) return;
    Send(NetworkRequest::Create<GetUserTournamentDataRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetPreviousTournamentUnclaimedPrize(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    if (!HasPathId(CurrentPlayerId(), "GetPreviousTournamentUnclaimedPrize")) return;
    Send(NetworkRequest::Create<UnclaimedTournamentPrizeRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetCrownTournamentCurrentLeaderboard(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<CrownTournamentLeaderboardRequest>(), std::move(onSuccess),
         std::move(onError));
}

void GameNetworkManager::GetPreviousCrownTournamentLeaderboard(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<PreviousCrownTournamentLeaderboardRequest>(), std::move(onSuccess),
         std::move(onError));
}

void GameNetworkManager::GetCrownRoyaleCurrentLeaderboard(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<CrownRoyaleLeaderboardRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetPreviousCrownRoyaleLeaderboard(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<PreviousCrownRoyaleLeaderboardRequest>(), std::move(onSuccess),
         std::move(onError));
}

void GameNetworkManager::GetCrownTournamentWinners(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<CrownTournamentWinnersRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetCrownRoyaleWinners(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<CrownRoyaleWinnersRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimCrownTournamentPrize(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<ClaimCrownTournamentPrizeRequest>();
    auto body = std::make_shared<ClaimCrownTournamentPrizeRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // An empty address does not stop the claim: when neither reward type is available the body
    // still goes out, with an empty email.
    body->email = CrownPayoutEmail(PlayerManager::Instance(), &PlayerManager::CrownTournamentRewardTypeAvailable);
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimCrownRoyalePrize(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<ClaimCrownRoyalePrizeRequest>();
    auto body = std::make_shared<ClaimCrownRoyalePrizeRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // Same address rule as the tournament claim, but asked of the royale's own test. Passing the
    // tournament test here would compile and could pick the address for the wrong prize.
    body->email = CrownPayoutEmail(PlayerManager::Instance(), &PlayerManager::CrownRoyaleRewardTypeAvailable);
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetTourneyTypes(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<GetTourneyTypesRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::JoinTourney(Callback onSuccess, Callback onError, const std::string& tourneyId,
                                     bool isFree) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<JoinTourneyRequest>();
    auto body = std::make_shared<JoinTourneyRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // Sent as the caller gave it. The id travels in the body and not in a path, so HasPathId is
    // not asked and an empty one is not held back here.
    body->tourneyId = tourneyId;
    body->freeEntry = isFree;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::UpdatePlayerTourneySession(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto* player = PlayerManager::Instance();
    auto request = NetworkRequest::Create<UpdatePlayerTourneySessionRequest>();
    auto body = std::make_shared<UpdatePlayerTourneySessionRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    body->tourneySessionId = RunningSessionId(player);
    // Filled from tourneyCrownHits, while DiceGameEnd fills its own crownHits field from
    // player->crownHits. The two body fields share a name but not a source, so they must not be
    // mixed up.
    body->crownHits = player->tourneyCrownHits;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::EndPlayerTourneySession(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<EndPlayerTourneySessionRequest>();
    auto body = std::make_shared<EndPlayerTourneySessionRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // With no running session this is empty text and the call still goes out; the guard alone can
    // hold it back here.
    body->tourneySessionId = RunningSessionId(PlayerManager::Instance());
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetTourneyHistory(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<GetTourneyHistoryRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetTourneyLeaderboard(const std::string& eventId, Callback onSuccess,
                                               Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    if (!HasPathId(eventId, "GetTourneyLeaderboard")) return;
    auto request = NetworkRequest::Create<GetTourneyLeaderboardRequest>();
    // This call has no body, so the event id has to be on the request itself before Send takes it.
    request->eventId = eventId;
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::RefundPlayerTourneyEntryFee(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    // Bound by reference, so the test and the later read of eventId both look at the player's own
    // field and not at a copy.
    auto& selected = PlayerManager::Instance()->selectedRefundableTourneyHistoryData;
    // The method has no parameter that names the tourney, so the history entry must have been
    // selected on the player before the call.
    if (!selected) {
        DebugLogs::LogWarning("RefundPlayerTourneyEntryFee: no refundable entry selected, not sent");
        return;
    }
    auto request = NetworkRequest::Create<RefundPlayerTourneyEntryFeeRequest>();
    auto body = std::make_shared<RefundPlayerTourneyEntryFeeRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // The selected history entry's eventId fills this field. The update and end calls fill theirs
    // from the running session's instanceId instead, so a refund does not depend on a session
    // still running.
    body->tourneySessionId = selected->eventId;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimTourneyPrize(Callback onSuccess, Callback onError,
                                           const std::string& tourneyId) {
    if (!PassesGuard(Guard::None)) return;
    auto* player = PlayerManager::Instance();
    auto request = NetworkRequest::Create<ClaimTourneyRewardRequest>();
    auto body = std::make_shared<ClaimTourneyRewardRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    body->tourneySessionId = tourneyId;
    // Takes the PayPal address without testing the reward type, unlike the crown claims. A null
    // player gives empty text and the claim is still sent.
    body->email = player ? player->playerCredentials.paypalInfo : std::string();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}
