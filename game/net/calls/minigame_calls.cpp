/*
 * Sends the calls for the cashout minigame, the attack list, revenge and the ATM attack minigame.
 * All of them ask for Guard::Login first, then create a request, add a body if the call has one
 * and hand both callbacks to Send. What identifies the minigame comes from stored state and not
 * from a parameter, so that state must be set before the redeem and attack update calls.
 */
#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/minigame_requests.h"
#include "game/player/player_manager.h"

void GameNetworkManager::CollectCashoutMinigameReward(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<CollectCashoutMinigameRewardRequest>();
    auto body = std::make_shared<CollectCashoutMinigameRewardRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::CollectCashoutMinigameRedeem(const std::string& email, Callback onSuccess,
                                                      Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<CollectCashoutMinigameRedeemRequest>();
    auto body = std::make_shared<CollectCashoutMinigameRedeemRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // Read from the player at the moment of sending: if miniGameId changes between showing the
    // minigame and this call, the new value is what gets redeemed.
    body->miniGameId = PlayerManager::Instance()->miniGameId;
    // Comes from the caller and not from the stored credentials, and is sent without a check,
    // empty text included.
    body->email = email;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetCashoutWinners(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<GetCashoutWinnersListRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetAttacksList(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<AttacksListRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::StartRevenge(const std::string& revengeTargetUid, Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    auto request = NetworkRequest::Create<RevengeRequest>();
    auto body = std::make_shared<RevengeRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // The body carries two player ids: uid is the one who takes revenge, this is the target.
    // Swapping them would turn the roles round.
    body->revengeUserUid = revengeTargetUid;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::RetrieveVarnel(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<RetrieveVarnelRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::UpdateATMAttackMinigame(bool targetHit, Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    // Without an id the path would name no session.
    if (UpdateATMAttackMinigameRequest::CurrentAttackMinigameId().empty()) {
        DebugLogs::LogWarning("UpdateATMAttackMinigame: no attack session id, not sent");
        return;
    }
    auto request = NetworkRequest::Create<UpdateATMAttackMinigameRequest>();
    auto body = std::make_shared<UpdateATMAttackMinigameRequest::RequestHelper>();
    // The body holds just the hit flag. The session is named by the id tested above, which the
    // request class supplies itself, so it is not copied here.
    body->targetHit = targetHit;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}
