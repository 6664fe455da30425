#include "game/net/requests/store_requests.h"

#include <algorithm>
#include <functional>

#include "game/net/effect_proofs.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"

namespace {

// The cash order the PayPal call names has a state that passes `reached`.
std::unique_ptr<EffectProof> CashOrderProof(const GameNetworkRequest& call,
                                            std::function<bool(GlobalEnums::CashOrderStatus)> reached) {
    auto* body = dynamic_cast<const PayPalClaimRequest::RequestHelper*>(call.requestHelper.get());
    const int64_t createdAt = body ? body->createdAt : 0;
    return std::make_unique<OrderStateProof>(
        [createdAt, reached](const std::vector<Order>&, const std::vector<CashOrderData>& cash) {
            return std::any_of(cash.begin(), cash.end(), [&](const CashOrderData& order) {
                auto status = order.GetStatus();
                return order.createdAt == createdAt && status && reached(*status);
            });
        },
        [](const std::vector<Order>&, const PlayerManager&) {
            GameNetworkResponseHelper answer;
            answer.code = 200;
            return engine::WriteBody(answer);
        });
}

}  // namespace

std::unique_ptr<EffectProof> RewardRedeemRequest::MakeEffectProof() const {
    auto* body = dynamic_cast<const RequestHelper*>(requestHelper.get());
    return std::make_unique<NewGiftOrderProof>(body ? body->rewardId.value_or("") : "",
                                               body ? body->email.value_or("") : "");
}

std::unique_ptr<EffectProof> ClaimRewardRequest::MakeEffectProof() const {
    auto* body = dynamic_cast<const RequestHelper*>(requestHelper.get());
    const std::optional<std::string> refId = body ? body->externalRefId : std::nullopt;
    auto claimed = [refId](const std::vector<Order>& orders) {
        return std::find_if(orders.begin(), orders.end(), [&](const Order& order) {
            return refId && order.externalRefId == refId &&
                   order.status == GlobalEnums::RewardStatus::Claimed;
        });
    };
    return std::make_unique<OrderStateProof>(
        [claimed](const std::vector<Order>& orders, const std::vector<CashOrderData>&) {
            return claimed(orders) != orders.end();
        },
        [claimed](const std::vector<Order>& orders, const PlayerManager& player) {
            ResponseHelper answer;
            answer.code = 200;
            answer.order = *claimed(orders);
            // The card as it is: the claim does not change it.
            answer.dto = player.membershipCardData;
            return engine::WriteBody(answer);
        });
}

std::unique_ptr<EffectProof> RefundRewardRequest::MakeEffectProof() const {
    auto* body = dynamic_cast<const RequestHelper*>(requestHelper.get());
    const std::optional<std::string> refId = body ? body->externalRefId : std::nullopt;
    auto refunded = [refId](const std::vector<Order>& orders) {
        return std::find_if(orders.begin(), orders.end(), [&](const Order& order) {
            return refId && order.externalRefId == refId &&
                   order.status == GlobalEnums::RewardStatus::Refunded;
        });
    };
    return std::make_unique<OrderStateProof>(
        [refunded](const std::vector<Order>& orders, const std::vector<CashOrderData>&) {
            return refunded(orders) != orders.end();
        },
        [refunded](const std::vector<Order>& orders, const PlayerManager& player) {
            ResponseHelper answer;
            answer.code = 200;
            answer.order = *refunded(orders);
            answer.balance = player.playerData.balance;
            answer.cardPuzzle = player.membershipCardData;
            return engine::WriteBody(answer);
        },
        OrderStateProof::AlsoRead::Balance);
}

std::unique_ptr<EffectProof> PayPalClaimRequest::MakeEffectProof() const {
    return CashOrderProof(
        *this, [](GlobalEnums::CashOrderStatus s) { return s == GlobalEnums::CashOrderStatus::CLAIMED; });
}

std::unique_ptr<EffectProof> PayPalRetryRequest::MakeEffectProof() const {
    return CashOrderProof(
        *this, [](GlobalEnums::CashOrderStatus s) { return s != GlobalEnums::CashOrderStatus::FAILED; });
}

std::string UnclaimedOffersRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/offer/getUnclaimed/" + GameNetworkManager::CurrentPlayerId();
}

std::string OrderHistoryRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/reward/order/" + GameNetworkManager::CurrentPlayerId();
}

std::string GetMembershipCardRequest::GetUrl() const {
    return GameNetworkRequest::GetUrl() + "/puzzle/" + GameNetworkManager::CurrentPlayerId();
}
