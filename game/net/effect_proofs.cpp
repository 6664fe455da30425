#include "game/net/effect_proofs.h"

#include <memory>

#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/net/requests/store_requests.h"
#include "game/player/player_manager.h"

namespace {

// The state can be read only for a signed-in player.
PlayerManager* SignedInPlayer() {
    auto* player = PlayerManager::Instance();
    if (!player || !GameNetworkManager::Instance() || player->GetPlayerId().empty() ||
        player->GetJwtToken().empty())
        return nullptr;
    return player;
}

}  // namespace

void RollsRaisedProof::NoteBefore() {
    auto* player = PlayerManager::Instance();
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
            if (!player || !reply || (!reply->orders && !reply->cashOrders)) return done(Finding::Unknown());
            if (reply->orders) player->giftCardOrderHistoryList = reply->orders;
            if (reply->cashOrders) player->cashOrderHistoryList = reply->cashOrders;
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
                    if (!player || !reply || !reply->balance) return done(Finding::Unknown());
                    player->UpdatePlayerInventoryData(reply->balance);
                    done(Finding::Present(answer_(orders, *player)));
                },
                nullptr);
        },
        nullptr);
    return true;
}
