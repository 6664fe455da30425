// The rewarded-ad claims: the server decides the reward and how many more offers of the kind it
// makes; the caller learns whether the claim went through.
#include "game/net/game_network_manager.h"
#include "game/net/requests/ad_requests.h"
#include "game/player/player_manager.h"

namespace {

using Send = void (GameNetworkManager::*)(GameNetworkManager::Callback, GameNetworkManager::Callback);
using ClaimEvent = engine::Event<bool> PlayerManager::*;

// Sends one claim of the family. The store runs on an answer with a body; an empty answer is a
// claim that did not go through, as is a failure handed back by the request layer.
void SendAdClaim(PlayerManager& player, Send send, ClaimEvent event,
                 std::function<void(const std::string& text)> store) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    (network->*send)(
        [&player, event, store = std::move(store)](const std::shared_ptr<NetworkRequest>& request) {
            const std::string text = request ? request->GetResponsePayload() : std::string();
            if (text.empty()) return (player.*event).Raise(false);
            store(text);
            (player.*event).Raise(true);
        },
        [&player, event](const std::shared_ptr<NetworkRequest>&) { (player.*event).Raise(false); });
}

// The common store of the one-reward claims: balance, the kind's offer counter, the reward.
void SendDeliveryClaim(PlayerManager& player, Send send, int32_t AdDeliveryData::*counter, ClaimEvent event) {
    SendAdClaim(player, send, event, [&player, counter](const std::string& text) {
        auto reply = engine::ReadRecord<AdDeliveryClaimReply>(text).value_or(AdDeliveryClaimReply{});
        player.UpdatePlayerInventoryData(reply.balance);
        if (!player.adDeliveryData) player.adDeliveryData = AdDeliveryData{};
        (*player.adDeliveryData).*counter = reply.adCount;
        player.adRewards.clear();
        if (reply.reward) player.adRewards.push_back(*reply.reward);
    });
}

}  // namespace

void PlayerManager::ClaimAdWatchRollsDelivery() {
    SendDeliveryClaim(*this, &GameNetworkManager::ClaimAdWatchRollsDelivery,
                      &AdDeliveryData::rollsDeliveryAdCounter,
                      &PlayerManager::OnClaimAdWatchRollDeliveryComplete);
}

void PlayerManager::ClaimAdWatchCash() {
    SendDeliveryClaim(*this, &GameNetworkManager::ClaimAdWatchCash, &AdDeliveryData::doubleBoardCashAdCounter,
                      &PlayerManager::OnClaimAdWatchCashComplete);
}

void PlayerManager::ClaimWatchAdDoubleRolls() {
    SendDeliveryClaim(*this, &GameNetworkManager::ClaimWatchAdDoubleRolls,
                      &AdDeliveryData::doubleBoardRollsAdCounter,
                      &PlayerManager::OnClaimWatchAdDoubleRollsComplete);
}

void PlayerManager::ClaimWatchAdDoubleTokens() {
    SendDeliveryClaim(*this, &GameNetworkManager::ClaimWatchAdDoubleTokens,
                      &AdDeliveryData::doubleTokensAfterRollingDoubleAdCounter,
                      &PlayerManager::OnClaimWatchAdDoubleTokensComplete);
}

void PlayerManager::ClaimWatchAdSnakeEyes() {
    SendDeliveryClaim(*this, &GameNetworkManager::ClaimWatchAdSnakeEyes, &AdDeliveryData::snakeEyesAdCounter,
                      &PlayerManager::OnClaimWatchAdSnakeEyesComplete);
}

void PlayerManager::ClaimWatchAdZindleStrike() {
    SendAdClaim(*this, &GameNetworkManager::ClaimWatchAdZindleStrike,
                &PlayerManager::OnClaimWatchAdZindleStrikeComplete, [this](const std::string& text) {
                    using Reply = WatchAdZindleStrikeRequest::ResponseHelper;
                    auto reply = engine::ReadRecord<Reply>(text).value_or(Reply{});
                    UpdatePlayerInventoryData(reply.balance);
                    if (!adDeliveryData) adDeliveryData = AdDeliveryData{};
                    adDeliveryData->doubleTokensAfterRollHigh8AdCounter = reply.adCount;
                    adRewardsZindleStrike =
                        reply.rewards.value_or(std::vector<ZindleStrikeRewardResultData>{});
                    if (reply.tournament) {
                        // A status the answer leaves out keeps the cached one.
                        if (reply.tournament->basicStatus)
                            crownTournamentStatusData = reply.tournament->basicStatus;
                        if (reply.tournament->royaleStatus)
                            crownRoyaleStatusData = reply.tournament->royaleStatus;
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
