/*
 * Finds out, for calls whose answer was lost, whether the server acted on them, by reading the
 * balance or the order history. NoteBefore keeps what the later read is compared with, Read sends
 * the query, and its callback reports Absent, Present or Unknown through `done`. A usable reply is
 * also stored on the player, and the answer is built only afterwards so that it can draw on the
 * fresh state. The callbacks hold a bare `this`, so a proof must outlive its read.
 */
#include "game/net/effect_proofs.h"

#include <algorithm>
#include <memory>

#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/net/requests/store_requests.h"
#include "game/player/player_manager.h"

namespace {

// The state can be read only for a signed-in player.
PlayerManager* SignedInPlayer() {
    auto* player = PlayerManager::Instance();
    // The callers use GameNetworkManager::Instance() without a test of their own, so the manager
    // is checked here along with the player id and token.
    if (!player || !GameNetworkManager::Instance() || player->GetPlayerId().empty() ||
        player->GetJwtToken().empty())
        return nullptr;
    return player;
}

}  // namespace

void RollsRaisedProof::NoteBefore() {
    auto* player = PlayerManager::Instance();
    // Kept apart from the player because Read overwrites the stored balance. No player leaves it
    // empty, which later gives Unknown and not a guess.
    rollsBefore_ = player ? std::optional<int32_t>(player->playerData.balance.rolls) : std::nullopt;
}

bool RollsRaisedProof::Read(Done done) {
    if (!SignedInPlayer()) return false;
    GameNetworkManager::Instance()->GetBalance(
        [this, done](const std::shared_ptr<NetworkRequest>& r) {
            auto* player = PlayerManager::Instance();
            auto* call = dynamic_cast<GetBalanceRequest*>(r.get());
            auto reply = call ? call->ReadResponse<GetBalanceRequest::ResponseHelper>() : std::nullopt;
            if (!player || !reply || !reply->balance || !rollsBefore_) return done(Finding::Unknown());
            player->UpdatePlayerInventoryData(reply->balance);
            // At least 1, so an unchanged balance never counts as a claim when the expected amount
            // is 0 or less. With 40 rolls before and 10 expected, 50 is Present and 49 Absent;
            // with 0 expected, 41 is enough.
            const int32_t brings = std::max(1, expected_(*player));
            if (reply->balance->rolls - *rollsBefore_ >= brings)
                return done(Finding::Present(answer_(*reply->balance, *player)));
            done(Finding::Absent());
        },
        nullptr);
    return true;
}

bool OrderStateProof::Read(Done done) {
    if (!SignedInPlayer()) return false;
    GameNetworkManager::Instance()->GetOrderHistory(
        [this, done](const std::shared_ptr<NetworkRequest>& r) {
            auto* player = PlayerManager::Instance();
            auto* call = dynamic_cast<OrderHistoryRequest*>(r.get());
            auto reply = call ? call->ReadHistoryWithCredentials() : std::nullopt;
            // One list is enough to go on; only a reply with neither is Unknown.
            if (!player || !reply || (!reply->orders && !reply->cashOrders)) return done(Finding::Unknown());
            if (reply->orders) player->giftCardOrderHistoryList = reply->orders;
            if (reply->cashOrders) player->cashOrderHistoryList = reply->cashOrders;
            // A missing list is judged as empty, while the player's stored list is left alone.
            // This copy is also captured for the balance callback, which runs after this reply is
            // gone.
            const auto orders = reply->orders.value_or(std::vector<Order>{});
            if (!reached_(orders, reply->cashOrders.value_or(std::vector<CashOrderData>{})))
                return done(Finding::Absent());
            if (alsoRead_ == AlsoRead::Nothing) return done(Finding::Present(answer_(orders, *player)));
            GameNetworkManager::Instance()->GetBalance(
                [this, done, orders](const std::shared_ptr<NetworkRequest>& b) {
                    auto* player = PlayerManager::Instance();
                    auto* call = dynamic_cast<GetBalanceRequest*>(b.get());
                    auto reply =
                        call ? call->ReadResponse<GetBalanceRequest::ResponseHelper>() : std::nullopt;
                    // The order was found, but without a balance the promised answer cannot be
                    // made, so the finding falls back to Unknown.
                    if (!player || !reply || !reply->balance) return done(Finding::Unknown());
                    player->UpdatePlayerInventoryData(reply->balance);
                    done(Finding::Present(answer_(orders, *player)));
                },
                nullptr);
        },
        nullptr);
    return true;
}

void NewGiftOrderProof::NoteBefore() {
    // Against the first send: a re-send must not take the order it may itself have placed as known.
    if (noted_) return;
    noted_ = true;
    // Orders a little older than the send still count: at time 10000 the bound is 9400, so a stamp
    // of 9400 passes and 9399 does not.
    sentAfter_ = ServerTime::Current() - 600;
    auto* player = PlayerManager::Instance();
    if (player && player->giftCardOrderHistoryList)
        for (const auto& order : *player->giftCardOrderHistoryList)
            if (order.externalRefId) knownRefs_.push_back(*order.externalRefId);
}

bool NewGiftOrderProof::Read(Done done) {
    // Captures copies of the fields and returns an iterator into the list it is given, so the
    // result is valid only as long as that list.
    auto placed = [rewardId = rewardId_, email = email_, known = knownRefs_,
                   after = sentAfter_](const std::vector<Order>& orders) {
        return std::find_if(orders.begin(), orders.end(), [&](const Order& order) {
            const std::string ref = order.externalRefId.value_or("");
            return order.rewardId == rewardId && order.email.value_or("") == email &&
                   order.redeemDateTimestamp >= after && !ref.empty() &&
                   std::find(known.begin(), known.end(), ref) == known.end();
        });
    };
    // Held as a member because the inner proof's callbacks use its own `this` after this method
    // has returned; a local would be gone by then.
    read_ = std::make_unique<OrderStateProof>(
        [placed](const std::vector<Order>& orders, const std::vector<CashOrderData>&) {
            return placed(orders) != orders.end();
        },
        [placed](const std::vector<Order>& orders, const PlayerManager& player) {
            RewardRedeemRequest::ResponseHelper answer;
            answer.code = 200;
            // Dereferenced without a test against end(): the answer is asked for only after the
            // check above has found a match in the same list.
            answer.order = *placed(orders);
            answer.balance = player.playerData.balance;
            answer.cardPuzzle = player.membershipCardData;
            return engine::WriteBody(answer);
        },
        OrderStateProof::AlsoRead::Balance);
    return read_->Read(std::move(done));
}
