// The rewarded-ad claims: the server decides the reward and how many more offers of the kind it
// makes; the caller learns whether the claim went through.
#include "game/net/game_network_manager.h"
#include "game/net/requests/ad_requests.h"
#include "game/player/player_manager.h"

namespace {

using Send = void (GameNetworkManager::*)(GameNetworkManager::Callback, GameNetworkManager::Callback);
using ClaimEvent = engine::Event<bool> PlayerManager::*;

// Sends one claim of the family. The store runs on the reply record, read from the reply the request
// parsed once for its success rule; an empty answer is a claim that did not go through, as is a
// failure handed back by the request layer.
template <class R>
void SendAdClaim(PlayerManager& player, Send send, ClaimEvent event,
                 std::function<void(const typename R::ResponseHelper&)> store) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    (network->*send)(
        [&player, event, store = std::move(store)](const std::shared_ptr<NetworkRequest>& request) {
            auto* call = dynamic_cast<R*>(request.get());
            auto reply = call ? call->template ReadResponse<typename R::ResponseHelper>() : std::nullopt;
            if (!reply) return (player.*event).Raise(false);
            store(*reply);
            (player.*event).Raise(true);
        },
        [&player, event](const std::shared_ptr<NetworkRequest>&) { (player.*event).Raise(false); });
}

// The common store of the one-reward claims: balance, the kind's offer counter, the reward.
template <class R>
void SendDeliveryClaim(PlayerManager& player, Send send, int32_t AdDeliveryData::*counter, ClaimEvent event) {
    SendAdClaim<R>(player, send, event, [&player, counter](const AdDeliveryClaimReply& reply) {
        player.UpdatePlayerInventoryData(reply.balance);
        if (!player.adDeliveryData) player.adDeliveryData = AdDeliveryData{};
        (*player.adDeliveryData).*counter = reply.adCount;
        player.adRewards.clear();
        if (reply.reward) player.adRewards.push_back(*reply.reward);
    });
}

}  // namespace

void PlayerManager::ClaimAdWatchRollsDelivery() {
    SendDeliveryClaim<AdWatchRollsDeliveryRequest>(*this, &GameNetworkManager::ClaimAdWatchRollsDelivery,
                                                   &AdDeliveryData::rollsDeliveryAdCounter,
                                                   &PlayerManager::OnClaimAdWatchRollDeliveryComplete);
}

void PlayerManager::ClaimAdWatchCash() {
    SendDeliveryClaim<WatchAdDoubleCashRequest>(*this, &GameNetworkManager::ClaimAdWatchCash,
                                                &AdDeliveryData::doubleBoardCashAdCounter,
                                                &PlayerManager::OnClaimAdWatchCashComplete);
}

void PlayerManager::ClaimWatchAdDoubleRolls() {
    SendDeliveryClaim<WatchAdDoubleRollsRequest>(*this, &GameNetworkManager::ClaimWatchAdDoubleRolls,
                                                 &AdDeliveryData::doubleBoardRollsAdCounter,
                                                 &PlayerManager::OnClaimWatchAdDoubleRollsComplete);
}

void PlayerManager::ClaimWatchAdDoubleTokens() {
    SendDeliveryClaim<WatchAdDoubleTokensRequest>(*this, &GameNetworkManager::ClaimWatchAdDoubleTokens,
                                                  &AdDeliveryData::doubleTokensAfterRollingDoubleAdCounter,
                                                  &PlayerManager::OnClaimWatchAdDoubleTokensComplete);
}

void PlayerManager::ClaimWatchAdSnakeEyes() {
    SendDeliveryClaim<WatchAdSnakeEyesRequest>(*this, &GameNetworkManager::ClaimWatchAdSnakeEyes,
                                               &AdDeliveryData::snakeEyesAdCounter,
                                               &PlayerManager::OnClaimWatchAdSnakeEyesComplete);
}

void PlayerManager::ClaimWatchAdZindleStrike() {
    SendAdClaim<WatchAdZindleStrikeRequest>(
        *this, &GameNetworkManager::ClaimWatchAdZindleStrike,
        &PlayerManager::OnClaimWatchAdZindleStrikeComplete,
        [this](const WatchAdZindleStrikeRequest::ResponseHelper& reply) {
            UpdatePlayerInventoryData(reply.balance);
            if (!adDeliveryData) adDeliveryData = AdDeliveryData{};
            adDeliveryData->doubleTokensAfterRollHigh8AdCounter = reply.adCount;
            adRewardsZindleStrike = reply.rewards.value_or(std::vector<ZindleStrikeRewardResultData>{});
            if (reply.tournament) {
                // A status the answer leaves out keeps the cached one.
                if (reply.tournament->basicStatus) crownTournamentStatusData = reply.tournament->basicStatus;
                if (reply.tournament->royaleStatus) crownRoyaleStatusData = reply.tournament->royaleStatus;
            }
        });
}

void PlayerManager::ClaimAdWatchRolls() {
    claimAdWatchRollsReward.reset();
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->ClaimAdWatchRolls(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<WatchAnAdRequest*>(request.get());
            if (auto reply = call ? call->ReadResponse<WatchAnAdRequest::ResponseHelper>() : std::nullopt) {
                UpdatePlayerInventoryData(reply->balance);
                claimAdWatchRollsReward = reply->reward;
            }
            // Also after an empty answer: the screens then show no reward.
            OnClaimAdWatchRollsComplete.Raise();
        },
        nullptr);
}
