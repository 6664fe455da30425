/*
 * Defines how the order-changing store calls can be shown to have taken effect, and builds three
 * addresses that end in the player's id. Each MakeEffectProof copies the key it needs out of the
 * request body and returns a proof object that the caller owns. An OrderStateProof gets two
 * functions: one looks for the wanted state in the order lists, the other writes a reply body with
 * code 200 in the form the call expects.
 */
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
    // PayPalRetryRequest passes this cast too, as its RequestHelper is an alias of the same type.
    // A missing body or one of another type gives null, and createdAt is then 0.
    auto* body = dynamic_cast<const PayPalClaimRequest::RequestHelper*>(call.requestHelper.get());
    const int64_t createdAt = body ? body->createdAt : 0;
    return std::make_unique<OrderStateProof>(
        [createdAt, reached](const std::vector<Order>&, const std::vector<CashOrderData>& cash) {
            return std::any_of(cash.begin(), cash.end(), [&](const CashOrderData& order) {
                // A status that cannot be read counts as not reached. Without that check the
                // retry's "not FAILED" test could not be made on a real value.
                auto status = order.GetStatus();
                return order.createdAt == createdAt && status && reached(*status);
            });
        },
        [](const std::vector<Order>&, const PlayerManager&) {
            // Both PayPal calls use the plain base reply, so a code is all the answer needs.
            GameNetworkResponseHelper answer;
            answer.code = 200;
            return engine::WriteBody(answer);
        });
}

// The gift-card order the call names by its reference has reached `status`; the answer is made
// from the order found (and the player's state, the balance read when `alsoRead` asks for it).
template <class Call>
std::unique_ptr<EffectProof> GiftOrderProof(
    const Call& call, GlobalEnums::RewardStatus status, OrderStateProof::AlsoRead alsoRead,
    std::function<void(typename Call::ResponseHelper&, const Order&, const PlayerManager&)> fill) {
    auto* body = dynamic_cast<const ClaimRewardRequest::RequestHelper*>(call.requestHelper.get());
    const std::optional<std::string> refId = body ? body->externalRefId : std::nullopt;
    auto found = [refId, status](const std::vector<Order>& orders) {
        return std::find_if(orders.begin(), orders.end(), [&](const Order& order) {
            // The reference is tested first because two empty optionals compare equal: a call
            // without one must not match an order without one.
            return refId && order.externalRefId == refId && order.status == status;
        });
    };
    return std::make_unique<OrderStateProof>(
        [found](const std::vector<Order>& orders, const std::vector<CashOrderData>&) {
            return found(orders) != orders.end();
        },
        [found, fill](const std::vector<Order>& orders, const PlayerManager& player) {
            typename Call::ResponseHelper answer;
            answer.code = 200;
            // Searches again and dereferences the result at once, so it may run only on a list the
            // test above has accepted.
            fill(answer, *found(orders), player);
            return engine::WriteBody(answer);
        },
        alsoRead);
}

}  // namespace

std::unique_ptr<EffectProof> RewardRedeemRequest::MakeEffectProof() const {
    auto* body = dynamic_cast<const RequestHelper*>(requestHelper.get());
    // The body has no order reference to search by, so the proof gets the reward and the email
    // instead; an absent one becomes an empty string.
    return std::make_unique<NewGiftOrderProof>(body ? body->rewardId.value_or("") : "",
                                               body ? body->email.value_or("") : "");
}

std::unique_ptr<EffectProof> ClaimRewardRequest::MakeEffectProof() const {
    // The claim's reply has no balance field, so nothing beyond the orders has to be read.
    return GiftOrderProof(*this, GlobalEnums::RewardStatus::Claimed, OrderStateProof::AlsoRead::Nothing,
                          [](ResponseHelper& answer, const Order& order, const PlayerManager& player) {
                              answer.order = order;
                              // The card as it is: the claim does not change it.
                              answer.dto = player.membershipCardData;
                          });
}

std::unique_ptr<EffectProof> RefundRewardRequest::MakeEffectProof() const {
    // The answer copies the player's balance, so it must be read as well; otherwise the copy could
    // still be the amount from before the refund.
    return GiftOrderProof(*this, GlobalEnums::RewardStatus::Refunded, OrderStateProof::AlsoRead::Balance,
                          [](ResponseHelper& answer, const Order& order, const PlayerManager& player) {
                              answer.order = order;
                              answer.balance = player.playerData.balance;
                              answer.cardPuzzle = player.membershipCardData;
                          });
}

std::unique_ptr<EffectProof> PayPalClaimRequest::MakeEffectProof() const {
    return CashOrderProof(
        *this, [](GlobalEnums::CashOrderStatus s) { return s == GlobalEnums::CashOrderStatus::CLAIMED; });
}

std::unique_ptr<EffectProof> PayPalRetryRequest::MakeEffectProof() const {
    // Leaving FAILED is enough, whichever state the order has moved on to. The claim above accepts
    // CLAIMED alone.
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
