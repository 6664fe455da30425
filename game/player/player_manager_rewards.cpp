// The rewards store: the gift-card catalogue, gift-card and PayPal orders, the membership card and
// the cash-out minigame's prize.
#include <algorithm>

#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/minigame_requests.h"
#include "game/net/requests/store_requests.h"
#include "game/player/player_manager.h"
#include "game/player/player_replies.h"
#include "game/ui/error_popup.h"
#include "game/ui/ui_manager.h"

namespace {
// The redeem and refund replies are read without the credentials maps; the history and the claim,
// whose order the detail page shows at once, with them.
constexpr engine::ReadOptions kPlainReader{.readStringMaps = false};

// The catalogue and the history need a signed-in player; without one the player sees the error
// popup rather than a screen that waits for nothing.
bool SignedIn(const GameNetworkManager& network, const char* call) {
    if (network.IsPlayerLoggedIn()) return true;
    DebugLogs::LogWarning(std::string(call) + ": no signed-in player, not sent");
    ErrorPopup::ShowError(ErrorType::ServerError);
    return false;
}
}  // namespace

void PlayerManager::ReportEmptyAnswer(const RequestPtr& request) {
    if (!request) return;
    DebugLogs::LogWarning("Empty answer: " + request->GetUrl());
    HoldForPlayer(request);
    ErrorPopup::ShowError(ErrorType::ServerError);
}

// ------------------------------------------------------------------ catalogue

void PlayerManager::GetRewardsList() {
    auto* network = GameNetworkManager::Instance();
    if (!network || !SignedIn(*network, "GetRewardsList")) return;
    network->GetRewardsList(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<RewardsListRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            StoreOpen = reply->storeOpen;
            paypalImageURL = reply->paypalImageURL.value_or("");
            rewardsList = std::vector<RewardData>{};
            if (StoreOpen && reply->catalog) {
                rewardsList = *reply->catalog;
                std::stable_sort(
                    rewardsList->begin(), rewardsList->end(),
                    [](const RewardData& a, const RewardData& b) { return a.prizeAmount < b.prizeAmount; });
            }
            OnGetRewardsListComplete.Raise();
        },
        nullptr);
}

std::optional<RewardData> PlayerManager::GetRewardData(const std::string& rewardId) const {
    if (!rewardsList) return std::nullopt;
    for (const auto& reward : *rewardsList)
        if (reward.rewardId == rewardId) return reward;
    return std::nullopt;
}

// ------------------------------------------------------------------ gift-card orders

std::shared_ptr<const void> PlayerManager::MarkMoneyCall(const std::string& key) {
    auto mark = std::make_shared<int>(0);
    moneyCallsInFlight_[key] = mark;
    return mark;
}

void PlayerManager::AnsweredMoneyCall(const std::string& key, const RequestPtr& request) {
    // An empty answer holds the call for the server-error popup's re-send: it is still on its way.
    if (request && !request->GetResponsePayload().empty()) moneyCallsInFlight_.erase(key);
}

bool PlayerManager::MoneyCallInFlight(const std::string& key) const {
    auto it = moneyCallsInFlight_.find(key);
    return it != moneyCallsInFlight_.end() && !it->second.expired();
}

void PlayerManager::RedeemReward(const std::string& rewardId) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    RememberOrderRefs();
    const auto before = network->lastRequest;
    network->RedeemReward(
        [this, mark = MarkMoneyCall("redeem")](const RequestPtr& r) {
            AnsweredMoneyCall("redeem", r);
            OnRedeemRewardRetrieved(r);
        },
        nullptr, rewardId);
    // The redemption has no id of its own: an order of this card to this address that the device had
    // not seen, placed since the first send (a few minutes of clock difference allowed), is it.
    const std::string email = playerCredentials.playerRedeemEmail;
    const int64_t sentAt = ServerTime::Current() - 600;
    GuardResend(before, [this, rewardId, email, sentAt, known = knownOrderRefs_] {
        if (!giftCardOrderHistoryList) return false;
        const bool placed =
            std::any_of(giftCardOrderHistoryList->begin(), giftCardOrderHistoryList->end(), [&](const Order& o) {
                return o.rewardId == rewardId && o.email.value_or("") == email && o.redeemDateTimestamp >= sentAt &&
                       !known.count(o.externalRefId.value_or(""));
            });
        if (!placed) return false;
        moneyCallsInFlight_.erase("redeem");
        RememberOrderRefs();
        GetBalance();
        OnGetOrderHistoryComplete.Raise();
        ShowRedeemedOrders();
        return true;
    });
}

void PlayerManager::OnRedeemRewardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<RewardRedeemRequest>(request, kPlainReader);
    if (!reply) return ReportEmptyAnswer(request);
    UpdatePlayerInventoryData(reply->balance);
    membershipCardData = reply->cardPuzzle;
    if (reply->order && reply->order->externalRefId) knownOrderRefs_.insert(*reply->order->externalRefId);
    ShowRedeemedOrders();
}

void PlayerManager::ShowRedeemedOrders() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::OrderHistory, false, false);
    if (CanShowRateUs()) ShowRateUsPopup(nullptr);
    TrackEvent("Viewed Page", PropertyTable{{"Page Name", std::string("Order History")},
                                            {"Source", std::string("Redemption Flow")}});
}

void PlayerManager::RememberOrderRefs() {
    if (!giftCardOrderHistoryList) return;
    for (const auto& order : *giftCardOrderHistoryList)
        if (order.externalRefId) knownOrderRefs_.insert(*order.externalRefId);
}

const Order* PlayerManager::FindGiftCardOrder(const std::string& refId) const {
    if (!giftCardOrderHistoryList) return nullptr;
    for (const auto& order : *giftCardOrderHistoryList)
        if (order.externalRefId == refId) return &order;
    return nullptr;
}

const CashOrderData* PlayerManager::FindCashOrder(int64_t createdAt) const {
    if (!cashOrderHistoryList) return nullptr;
    for (const auto& order : *cashOrderHistoryList)
        if (order.createdAt == createdAt) return &order;
    return nullptr;
}

void PlayerManager::CheckOrdersBeforeResend(const RequestPtr& request, std::function<bool()> takeIfDone,
                                            std::function<void()> resend) {
    auto* network = GameNetworkManager::Instance();
    if (!network || !request) return;
    DebugLogs::LogWarning("Answer lost: reading the orders before sending again " + request->GetUrl());
    network->GetOrderHistory(
        [this, takeIfDone = std::move(takeIfDone), resend = std::move(resend)](const RequestPtr& r) {
            auto* call = dynamic_cast<OrderHistoryRequest*>(r.get());
            auto reply = call ? call->ReadHistoryWithCredentials() : std::nullopt;
            if (!reply) return ReportEmptyAnswer(r);
            if (reply->orders) giftCardOrderHistoryList = std::move(reply->orders);
            if (reply->cashOrders) cashOrderHistoryList = std::move(reply->cashOrders);
            if (takeIfDone()) {
                DebugLogs::Log("The server had acted: not sent again");
                return;
            }
            OnGetOrderHistoryComplete.Raise();
            resend();
        },
        nullptr);
}

void PlayerManager::ClaimReward(const std::string& refId) {
    TrackEvent("Clicked Claim", PropertyTable{{"Source", std::string("Order History")}});
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    const std::string key = "claim:" + refId;
    const auto before = network->lastRequest;
    network->ClaimReward(
        [this, key, mark = MarkMoneyCall(key)](const RequestPtr& r) {
            AnsweredMoneyCall(key, r);
            OnClaimRewardRetrieved(r);
        },
        nullptr, refId);
    GuardResend(before, [this, key, refId] {
        const auto* order = FindGiftCardOrder(refId);
        if (!order || order->status != GlobalEnums::RewardStatus::Claimed) return false;
        moneyCallsInFlight_.erase(key);
        selectedGiftCardOrderItemData = *order;
        GetMembershipCard();
        if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::OrderDetail, true, false);
        OnGetOrderHistoryComplete.Raise();
        return true;
    });
}

void PlayerManager::OnClaimRewardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<ClaimRewardRequest>(request);
    if (!reply) return ReportEmptyAnswer(request);
    membershipCardData = reply->dto;
    OnGetMembershipCardComplete.Raise();
    selectedGiftCardOrderItemData = reply->order;
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::OrderDetail, true, false);
    GetOrderHistory();
}

void PlayerManager::RefundReward(const std::string& refId) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    const auto before = network->lastRequest;
    network->RefundReward([this](const RequestPtr& r) { OnRefundRewardRetrieved(r); }, nullptr, refId);
    GuardResend(before, [this, refId] {
        const auto* order = FindGiftCardOrder(refId);
        if (!order || order->status != GlobalEnums::RewardStatus::Refunded) return false;
        GetBalance();
        GetMembershipCard();
        if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::OrderRefundedPopup, true);
        OnGetOrderHistoryComplete.Raise();
        return true;
    });
}

void PlayerManager::OnRefundRewardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<RefundRewardRequest>(request, kPlainReader);
    if (!reply) return ReportEmptyAnswer(request);
    if (reply->order && reply->order->externalRefId && giftCardOrderHistoryList) {
        auto& orders = *giftCardOrderHistoryList;
        auto it = std::find_if(orders.begin(), orders.end(), [&](const Order& order) {
            return order.externalRefId == reply->order->externalRefId;
        });
        if (it != orders.end()) *it = *reply->order;
    }
    UpdatePlayerInventoryData(reply->balance);
    membershipCardData = reply->cardPuzzle;
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::OrderRefundedPopup, true);
    OnGetOrderHistoryComplete.Raise();
}

void PlayerManager::GetOrderHistory() {
    auto* network = GameNetworkManager::Instance();
    if (!network || !SignedIn(*network, "GetOrderHistory")) return;
    network->GetOrderHistory(
        [this](const RequestPtr& r) {
            auto* call = dynamic_cast<OrderHistoryRequest*>(r.get());
            auto reply = call ? call->ReadHistoryWithCredentials() : std::nullopt;
            if (!reply) return ReportEmptyAnswer(r);
            if (reply->orders) giftCardOrderHistoryList = std::move(reply->orders);
            if (reply->cashOrders) cashOrderHistoryList = std::move(reply->cashOrders);
            OnGetOrderHistoryComplete.Raise();
        },
        nullptr);
}

// ------------------------------------------------------------------ PayPal orders

void PlayerManager::PayPalClaim(int64_t createdAt) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    const std::string key = "paypal:" + std::to_string(createdAt);
    const auto before = network->lastRequest;
    network->PayPalClaim(
        [this, key, mark = MarkMoneyCall(key)](const RequestPtr& r) {
            AnsweredMoneyCall(key, r);
            OnPayPalAnswer(r, OnPayPalClaimComplete);
        },
        nullptr, createdAt);
    GuardResend(before, [this, key, createdAt] {
        const auto* order = FindCashOrder(createdAt);
        if (!order || order->GetStatus() != GlobalEnums::CashOrderStatus::CLAIMED) return false;
        moneyCallsInFlight_.erase(key);
        OnPayPalClaimComplete.Raise();
        OnGetOrderHistoryComplete.Raise();
        return true;
    });
}

void PlayerManager::PayPalRetry(int64_t createdAt) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    const auto before = network->lastRequest;
    network->PayPalRetry([this](const RequestPtr& r) { OnPayPalAnswer(r, OnPayPalRetryComplete); }, nullptr,
                         createdAt);
    // A retried payout leaves FAILED; one that is gone from the list has nothing left to retry.
    GuardResend(before, [this, createdAt] {
        const auto* order = FindCashOrder(createdAt);
        if (order && order->GetStatus() == GlobalEnums::CashOrderStatus::FAILED) return false;
        OnPayPalRetryComplete.Raise();
        OnGetOrderHistoryComplete.Raise();
        return true;
    });
}

void PlayerManager::GuardResend(const RequestPtr& before, std::function<bool()> takeIfDone) {
    auto* network = GameNetworkManager::Instance();
    auto request = network ? network->lastRequest : nullptr;
    auto* call = request && request != before ? dynamic_cast<GameNetworkRequest*>(request.get()) : nullptr;
    if (!call) return;  // not sent (no player)
    std::weak_ptr<NetworkRequest> weak = request;
    call->checkBeforeResend = [this, weak, takeIfDone = std::move(takeIfDone)](std::function<void()> resend) {
        CheckOrdersBeforeResend(weak.lock(), takeIfDone, std::move(resend));
    };
}

void PlayerManager::OnPayPalAnswer(const RequestPtr& request, engine::Event<>& completion) {
    if (!request || request->GetResponsePayload().empty()) return ReportEmptyAnswer(request);
    completion.Raise();
    GetOrderHistory();
}

// ------------------------------------------------------------------ membership card

void PlayerManager::GetMembershipCard() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetMembershipCard(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<GetMembershipCardRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            membershipCardData = reply->dto;
            OnGetMembershipCardComplete.Raise();
        },
        nullptr);
}

void PlayerManager::RollbackMembershipCard() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->RollbackMembershipCard(
        [this](const RequestPtr& r) {
            // Nothing waits for this answer; without its content the card did not complete.
            auto reply = ReadReplyOf<RollbackMembershipCardRequest>(r);
            if (!reply) return;
            TrackEvent("Completed Membership Card");
            membershipCardData = reply->dto;
        },
        nullptr);
}

bool PlayerManager::IsMembershipCardComplete() const {
    return membershipCardData &&
           membershipCardData->cardHolderStatus == GlobalEnums::MembershipCardHolderStatus::REVEALED &&
           membershipCardData->collectedPiecesSet.size() ==
               static_cast<size_t>(membershipCardPuzzlePiecesCount);
}

bool PlayerManager::HasValidMembershipCardComplete() const {
    return IsMembershipCardComplete() && ServerTime::Current() < membershipCardData->expirationDate;
}

// ------------------------------------------------------------------ cash-out minigame

void PlayerManager::CollectCashoutMinigameReward() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->CollectCashoutMinigameReward(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<CollectCashoutMinigameRewardRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            cashoutRewardData = reply->reward;
            atmCashBeforeCashOut = reply->atmCashBeforeCashOut;
            miniGameId = reply->miniGameId.value_or("");
            UpdatePlayerInventoryData(reply->balance);
            OnCollectCashoutMinigameRewardComplete.Raise();
        },
        nullptr);
}

void PlayerManager::CollectCashoutMinigameRedeem(const std::string& email) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->CollectCashoutMinigameRedeem(
        email,
        [this](const RequestPtr& r) {
            if (!r || r->GetResponsePayload().empty()) return ReportEmptyAnswer(r);
            OnCollectCashoutMinigameRedeemComplete.Raise();
        },
        nullptr);
}

void PlayerManager::GetCashoutWinners() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetCashoutWinners(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<GetCashoutWinnersListRequest>(r);
            if (!reply) return ReportEmptyAnswer(r);
            cashoutWinners = std::move(reply->winners);
            std::stable_sort(cashoutWinners.begin(), cashoutWinners.end(),
                             [](const WinnerData& a, const WinnerData& b) { return a.CompareTo(b) < 0; });
            OnGetCashoutWinnersComplete.Raise();
        },
        nullptr);
}
