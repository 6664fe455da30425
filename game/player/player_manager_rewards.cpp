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
    // Checked before the request is built, so a refused call leaves the stored lists as they were
    // and raises no completion event.
    if (network.IsPlayerLoggedIn()) return true;
    DebugLogs::LogWarning(std::string(call) + ": no signed-in player, not sent");
    ErrorPopup::ShowError(ErrorType::ServerError);
    return false;
}
}  // namespace

// Shared end for answers that could not be read. The request is held before the popup opens, so it
// is already in place when the player chooses to re-send. A null request has nothing to re-send
// and returns without a popup.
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
            // The list is replaced by an empty one first, so a closed store or a missing catalogue
            // ends as loaded but empty. That differs from the unset state that GetRewardData
            // checks for.
            rewardsList = std::vector<RewardData>{};
            if (StoreOpen && reply->catalog) {
                rewardsList = *reply->catalog;
                // Sorted by rising prize. The stable sort keeps the server's order among equal
                // amounts: 10a, 5, 10b becomes 5, 10a, 10b.
                std::stable_sort(
                    rewardsList->begin(), rewardsList->end(),
                    [](const RewardData& a, const RewardData& b) { return a.prizeAmount < b.prizeAmount; });
            }
            OnGetRewardsListComplete.Raise();
        },
        nullptr);
}

// Returns a copy, so the result stays usable after a later GetRewardsList replaces the list. An
// unknown id and a catalogue not yet loaded both give nullopt.
std::optional<RewardData> PlayerManager::GetRewardData(const std::string& rewardId) const {
    if (!rewardsList) return std::nullopt;
    for (const auto& reward : *rewardsList)
        if (reward.rewardId == rewardId) return reward;
    return std::nullopt;
}

// ------------------------------------------------------------------ gift-card orders

std::shared_ptr<const void> PlayerManager::MarkMoneyCall(const std::string& key) {
    // The map keeps a weak reference and the caller gets the owning one, which the network
    // callback captures. The call therefore counts as in flight for as long as a copy of that
    // callback exists, and the mark expires by itself when the callback is destroyed unanswered.
    // The int's value carries no meaning.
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
    // An entry may outlive its call, so finding the key is not enough: an expired mark means that
    // the callback is gone and nothing is on its way.
    return it != moneyCallsInFlight_.end() && !it->second.expired();
}

void PlayerManager::RedeemReward(const std::string& rewardId) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->RedeemReward(
        [this, mark = MarkMoneyCall("redeem")](const RequestPtr& r) {
            // One key serves redeems of whatever reward, so a redeem in progress for one reward
            // also reads as in flight for another. The mark is cleared before the answer is
            // handled, so screens opened by the handler see the call as finished.
            AnsweredMoneyCall("redeem", r);
            OnRedeemRewardRetrieved(r);
        },
        nullptr, rewardId);
}

void PlayerManager::OnRedeemRewardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<RewardRedeemRequest>(request, kPlainReader);
    if (!reply) return ReportEmptyAnswer(request);
    // Balance and membership card are stored before the order history screen opens, so the screen
    // finds the new values.
    UpdatePlayerInventoryData(reply->balance);
    membershipCardData = reply->cardPuzzle;
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::OrderHistory, false, false);
    if (CanShowRateUs()) ShowRateUsPopup(nullptr);
    TrackEvent("Viewed Page", PropertyTable{{"Page Name", std::string("Order History")},
                                            {"Source", std::string("Redemption Flow")}});
}

void PlayerManager::ClaimReward(const std::string& refId) {
    TrackEvent("Clicked Claim", PropertyTable{{"Source", std::string("Order History")}});
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    // The key carries the order's reference, so claims of different orders are tracked apart:
    // refId "A7" gives "claim:A7". The callback captures the key by value because it runs after
    // this method has returned.
    const std::string key = "claim:" + refId;
    network->ClaimReward(
        [this, key, mark = MarkMoneyCall(key)](const RequestPtr& r) {
            AnsweredMoneyCall(key, r);
            OnClaimRewardRetrieved(r);
        },
        nullptr, refId);
}

void PlayerManager::OnClaimRewardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<ClaimRewardRequest>(request);
    if (!reply) return ReportEmptyAnswer(request);
    membershipCardData = reply->dto;
    OnGetMembershipCardComplete.Raise();
    // The order must be selected before the detail screen opens, since that screen shows it at
    // once. Listeners of the membership card event above run earlier and still see the previous
    // selection.
    selectedGiftCardOrderItemData = reply->order;
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::OrderDetail, true, false);
    // The stored history list still holds the order as it was before the claim, so it is fetched
    // again. The detail screen does not wait for that.
    GetOrderHistory();
}

void PlayerManager::RefundReward(const std::string& refId) {
    if (auto* network = GameNetworkManager::Instance())
        network->RefundReward([this](const RequestPtr& r) { OnRefundRewardRetrieved(r); }, nullptr, refId);
}

void PlayerManager::OnRefundRewardRetrieved(const RequestPtr& request) {
    auto reply = ReadReplyOf<RefundRewardRequest>(request, kPlainReader);
    if (!reply) return ReportEmptyAnswer(request);
    // The reply's reference must be set before the search: two unset references compare equal, and
    // the refunded order would then overwrite the first order that has none.
    if (reply->order && reply->order->externalRefId && giftCardOrderHistoryList) {
        auto& orders = *giftCardOrderHistoryList;
        auto it = std::find_if(orders.begin(), orders.end(), [&](const Order& order) {
            return order.externalRefId == reply->order->externalRefId;
        });
        // The order is replaced in place, which keeps its position in the list and spares a new
        // fetch. An order not found in the list is not added.
        if (it != orders.end()) *it = *reply->order;
    }
    UpdatePlayerInventoryData(reply->balance);
    membershipCardData = reply->cardPuzzle;
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::OrderRefundedPopup, true);
    // The history event is raised from here without a history request, so screens listening to it
    // redraw from the patched list.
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
            // A list missing from the reply keeps its earlier content, while a present but empty
            // one replaces it. The two lists are treated independently, and the event is raised in
            // either case.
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
    // The order's creation time identifies it here: a createdAt of 1700 gives the key
    // "paypal:1700". PayPalRetry sets no mark, so MoneyCallInFlight does not report a retry.
    const std::string key = "paypal:" + std::to_string(createdAt);
    network->PayPalClaim(
        [this, key, mark = MarkMoneyCall(key)](const RequestPtr& r) {
            AnsweredMoneyCall(key, r);
            OnPayPalAnswer(r, OnPayPalClaimComplete);
        },
        nullptr, createdAt);
}

void PlayerManager::PayPalRetry(int64_t createdAt) {
    if (auto* network = GameNetworkManager::Instance())
        network->PayPalRetry([this](const RequestPtr& r) { OnPayPalAnswer(r, OnPayPalRetryComplete); },
                             nullptr, createdAt);
}

// Shared by claim and retry, which differ in the event they pass. The content is not parsed: a
// non-empty payload counts as an answer, and the new state of the order comes from the history
// fetch.
void PlayerManager::OnPayPalAnswer(const RequestPtr& request, engine::Event<>& completion) {
    if (!request || request->GetResponsePayload().empty()) return ReportEmptyAnswer(request);
    // Raised before the history is fetched, so listeners still see the old order lists. The
    // refreshed ones are announced later by OnGetOrderHistoryComplete.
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
            // Replaced as a whole, so a reply without a card also clears the one held before.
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
            // No completion event follows, so code that shows the card has to read
            // membershipCardData again to notice the change.
            membershipCardData = reply->dto;
        },
        nullptr);
}

bool PlayerManager::IsMembershipCardComplete() const {
    // The first test guards the two that follow from reading an absent card. The piece count must
    // match exactly: with a count of 9, a revealed card holding 8 pieces is not complete.
    return membershipCardData &&
           membershipCardData->cardHolderStatus == GlobalEnums::MembershipCardHolderStatus::REVEALED &&
           membershipCardData->collectedPiecesSet.size() ==
               static_cast<size_t>(membershipCardPuzzlePiecesCount);
}

bool PlayerManager::HasValidMembershipCardComplete() const {
    // The order matters: a complete card is known to exist, so its expiration date can be read.
    // The end is exclusive: with an expiration of 500 the card is valid at 499 and no longer at
    // 500.
    return IsMembershipCardComplete() && ServerTime::Current() < membershipCardData->expirationDate;
}

// ------------------------------------------------------------------ cash-out minigame

void PlayerManager::CollectCashoutMinigameReward() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->CollectCashoutMinigameReward(
        [this](const RequestPtr& r) {
            auto reply = ReadReplyOf<CollectCashoutMinigameRewardRequest>(r);
            if (!reply) {
                // No prize came: the cash-out scene tells the player and leaves. A re-send would
                // only fetch the answer that was lost.
                DebugLogs::LogWarning(std::string("Empty answer: ") + (r ? r->GetUrl() : std::string()));
                // The prize is cleared and the same event raised as on success, so listeners must
                // check cashoutRewardData before they use it. atmCashBeforeCashOut and miniGameId
                // keep their earlier values on this path.
                cashoutRewardData.reset();
                OnCollectCashoutMinigameRewardComplete.Raise();
                return;
            }
            cashoutRewardData = reply->reward;
            atmCashBeforeCashOut = reply->atmCashBeforeCashOut;
            miniGameId = reply->miniGameId.value_or("");
            // The prize fields and the balance are in place before the event, so listeners can
            // read them together.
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
            // The reply's content is not read. A non-empty payload is enough to raise completion,
            // and an empty one goes to the re-send popup, unlike in the prize collection above.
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
            // CompareTo gives a three-way result, and a negative value puts a before b. Winners
            // that compare equal keep the order the server sent. Sorting comes before the event,
            // so listeners receive the list in its final order.
            std::stable_sort(cashoutWinners.begin(), cashoutWinners.end(),
                             [](const WinnerData& a, const WinnerData& b) { return a.CompareTo(b) < 0; });
            OnGetCashoutWinnersComplete.Raise();
        },
        nullptr);
}
