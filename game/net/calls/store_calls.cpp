/*
 * Sends the shop calls: offers, in-app purchases, gift card rewards, membership card and PayPal
 * payouts. Each method passes a guard, creates its request, fills a body where one is needed and
 * gives both callbacks to Send. The guard level differs from call to call, so a method copied as a
 * pattern needs its level chosen anew. A refused guard ends the method without running either
 * callback from here.
 */
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/store_requests.h"
#include "game/player/player_manager.h"

namespace {
// Shared by the product list and the purchase validation, so that both name the same marketplace.
constexpr const char* kMarketplace = "GOOGLE";
}

void GameNetworkManager::GetUnclaimedOffers(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    // Without an id the path would name the whole offer list.
    if (CurrentPlayerId().empty()) {
        DebugLogs::LogWarning("GetUnclaimedOffers: no player id, not sent");
        return;
    }
    Send(NetworkRequest::Create<UnclaimedOffersRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimOfferWallRewards(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<ClaimOfferWallRewardsRequest>();
    auto body = std::make_shared<ClaimOfferWallRewardsRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // The rewards are taken from the player when the body is built, so they have to be stored
    // there before the claim. Nothing here removes them afterwards; that is left to whoever
    // handles the answer.
    body->transactions = PlayerManager::Instance()->GetPlayerOfferWallRewards();
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::IapGetProducts(Callback onSuccess, Callback onError,
                                        const std::optional<std::string>& gameView) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<IapGetProductsRequest>();
    auto body = std::make_shared<IapGetProductsRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    body->marketplace = kMarketplace;
    // Passed on as an optional, so "no view given" stays distinct from an empty view name.
    body->gameView = gameView;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::IapValidatePurchase(Callback onSuccess, Callback onError, const std::string& productId,
                                             const std::string& receipt) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<IapValidatePurchaseRequest>();
    auto body = std::make_shared<IapValidatePurchaseRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    body->marketplace = kMarketplace;
    body->productId = productId;
    // Product id and receipt are sent exactly as given and are not compared here. They must come
    // from the same purchase, since the body pairs them.
    body->receipt = receipt;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetRewardsList(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<RewardsListRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::RedeemReward(Callback onSuccess, Callback onError, const std::string& itemId) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<RewardRedeemRequest>();
    auto body = std::make_shared<RewardRedeemRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // With no player manager the email keeps its default and the order is still sent.
    // NewGiftOrderProof looks for an order by reward and address, so the address sent here matters
    // for finding the order again.
    if (auto* player = PlayerManager::Instance()) body->email = player->playerCredentials.playerRedeemEmail;
    body->rewardId = itemId;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::ClaimReward(Callback onSuccess, Callback onError, const std::string& refId) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<ClaimRewardRequest>();
    auto body = std::make_shared<ClaimRewardRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // The reference names the order to claim; together with the uid it is all the body says, and
    // an empty one is not stopped here.
    body->externalRefId = refId;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::RefundReward(Callback onSuccess, Callback onError, const std::string& refId) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<RefundRewardRequest>();
    auto body = std::make_shared<RefundRewardRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    body->externalRefId = refId;
    // Filled just like the claim's body. Only the request type makes this a refund, so the two
    // classes must not be exchanged when copying code.
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetOrderHistory(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<OrderHistoryRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::GetMembershipCard(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Login)) return;
    Send(NetworkRequest::Create<GetMembershipCardRequest>(), std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::RollbackMembershipCard(Callback onSuccess, Callback onError) {
    if (!PassesGuard(Guard::Manager)) return;
    auto request = NetworkRequest::Create<RollbackMembershipCardRequest>();
    auto body = std::make_shared<RollbackMembershipCardRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // The new expiry is counted from the moment the body is built and not from the card's old
    // date: at time 1000 it is 1000 + kValiditySeconds. Calling again later therefore moves it
    // further on.
    body->expirationDate = ServerTime::Current() + RollbackMembershipCardRequest::kValiditySeconds;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::PayPalClaim(Callback onSuccess, Callback onError, int64_t createdAt) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<PayPalClaimRequest>();
    auto body = std::make_shared<PayPalClaimRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // Besides the uid, createdAt is all the body says about which payout is meant, so the caller
    // must pass on the payout's own value and not the current time.
    body->createdAt = createdAt;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}

void GameNetworkManager::PayPalRetry(Callback onSuccess, Callback onError, int64_t createdAt) {
    if (!PassesGuard(Guard::None)) return;
    auto request = NetworkRequest::Create<PayPalRetryRequest>();
    auto body = std::make_shared<PayPalRetryRequest::RequestHelper>();
    body->uid = CurrentPlayerId();
    // A retry carries the same two fields as the claim, so createdAt must again be that of the
    // payout being retried, not the time of the retry.
    body->createdAt = createdAt;
    request->SetRequestPayload(body);
    Send(request, std::move(onSuccess), std::move(onError));
}
