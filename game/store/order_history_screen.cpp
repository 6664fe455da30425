/*
 * Runs the order history screen as a chain of requests: showing it asks for the rewards catalogue,
 * that answer asks for the order history, and the history's answer builds the rows. Both layers
 * are hidden at the start, and the last step chooses between the empty notice and the list. A
 * PayPal claim answered while the screen is subscribed raises didPayPalClaim, and the next history
 * answer spends that flag to open the PayPal detail popup. The lists and the selected order live
 * in the player manager.
 */
#include "game/store/order_history_screen.h"

#include <algorithm>

#include "game/player/player_manager.h"
#include "game/store/order_history_button.h"
#include "game/store/store_view_parts.h"
#include "game/ui/ui_manager.h"

using namespace StoreViewParts;

// The handlers go on before the request so that its answer finds them. subscribed_ keeps a
// repeated enable from adding them twice.
void OrderHistoryScreen::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (player && !subscribed_) {
        player->OnGetRewardsListComplete.Add(this, &OrderHistoryScreen::OnRewardsListComplete);
        player->OnGetOrderHistoryComplete.Add(this, &OrderHistoryScreen::OnGetOrderHistoryComplete);
        player->OnPayPalClaimComplete.Add(this, &OrderHistoryScreen::OnPayPalClaimComplete);
        subscribed_ = true;
    }
    // The catalogue first: the gift-card rows take their pictures from it.
    if (player) player->GetRewardsList();
    SetActive(emptyLayer, false);
    SetActive(itemsListLayer, false);
    DestroyRows();
}

void OrderHistoryScreen::OnDisable() {
    auto* player = PlayerManager::Instance();
    if (player && subscribed_) {
        player->OnGetRewardsListComplete.Remove(this, &OrderHistoryScreen::OnRewardsListComplete);
        player->OnGetOrderHistoryComplete.Remove(this, &OrderHistoryScreen::OnGetOrderHistoryComplete);
        player->OnPayPalClaimComplete.Remove(this, &OrderHistoryScreen::OnPayPalClaimComplete);
    }
    // Cleared even when the player manager is gone, so the next showing subscribes again.
    subscribed_ = false;
}

void OrderHistoryScreen::OnRewardsListComplete() {
    if (auto* player = PlayerManager::Instance()) player->GetOrderHistory();
}

void OrderHistoryScreen::DestroyRows() {
    auto* parent = itemsParent.Get();
    if (!parent) return;
    for (auto& child : parent->children()) engine::Destroy(child.get());
}

void OrderHistoryScreen::RebuildList() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    static const std::vector<Order> kNoGiftCards;
    static const std::vector<CashOrderData> kNoCash;
    // The static empty lists stand in for a history that is not there; being static, they outlive
    // the references bound to them.
    const auto& giftCards = player->giftCardOrderHistoryList ? *player->giftCardOrderHistoryList : kNoGiftCards;
    const auto& cash = player->cashOrderHistoryList ? *player->cashOrderHistoryList : kNoCash;
    if (giftCards.empty() && cash.empty()) {
        SetActive(emptyLayer, true);
        SetActive(itemsListLayer, false);
        return;
    }
    SetActive(emptyLayer, false);
    SetActive(itemsListLayer, true);
    DestroyRows();
    for (const auto& entry : RewardOrders::MergeHistory(giftCards, cash)) {
        // MergeHistory fills giftCardOrder for each GiftCard entry and cashOrder for the others,
        // so the type must be checked before rewardId is read through giftCardOrder.
        if (entry.type == GlobalEnums::OrderType::GiftCard) {
            auto* row = engine::Instantiate(giftCardOrderHistoryButtonTemplate, itemsParent.Get());
            if (auto* button = row ? row->GetComponent<GiftCardOrderHistoryButton>() : nullptr)
                button->SetItem(entry.giftCardOrder,
                                player->GetRewardData(entry.giftCardOrder->rewardId.value_or("")));
        } else {
            auto* row = engine::Instantiate(cashOrderHistoryButtonTemplate, itemsParent.Get());
            if (auto* button = row ? row->GetComponent<CashOrderHistoryButton>() : nullptr)
                button->SetItem(entry.cashOrder, player->paypalImageURL);
        }
    }
}

void OrderHistoryScreen::OnGetOrderHistoryComplete() {
    RebuildList();
    if (!didPayPalClaim) return;
    // Spent before the manager checks, so one raised flag leads to one popup at most.
    didPayPalClaim = false;
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    if (!player || !ui) return;
    // The claimed order as the refreshed history has it; none when it is gone from the list.
    std::optional<CashOrderData> refreshed;
    if (player->selectedCashOrderItemData && player->cashOrderHistoryList) {
        // The selection is an older copy of the order, and createdAt is its key: a selection
        // created at 500 takes over the list's entry with createdAt 500, new status included.
        const int64_t createdAt = player->selectedCashOrderItemData->createdAt;
        const auto& list = *player->cashOrderHistoryList;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const CashOrderData& order) { return order.createdAt == createdAt; });
        if (it != list.end()) refreshed = *it;
    }
    // Replaced before the popup opens, so the selection no longer holds the state from before the
    // claim. An order missing from the list clears it, and the popup still opens.
    player->selectedCashOrderItemData = refreshed;
    ui->orderDetailPaypalFromCollectFlow = false;
    ui->ShowPopup(GlobalEnums::UIPopupId::OrderDetailPaypalPopup, true);
}

void OrderHistoryScreen::OnCloseButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::Profile, false, false);
}

void OrderHistoryScreen::OnKeepRollingButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::MainMenu, false, false);
}
