/*
 * Draws one row of the order history, for a gift card or a PayPal payout, and decides what a tap
 * does. SetItem stores the order and fills the picture, name and status marker. OnButton turns the
 * status into an action and leaves the order in the player manager, where the opened view picks it
 * up. Update locks the button while that order's claim is in flight.
 */
#include "game/store/order_history_button.h"

#include "engine/data/enum_names.h"
#include "game/core/texture_cache_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

void OrderHistoryButton::SetPicture(const std::string& address) {
    // With no address the row keeps the picture it has.
    if (address.empty()) return;
    if (auto* cache = TextureCacheManager::Instance()) cache->SetTextureForSprite(itemImage.Get(), address);
}

// ---------------------------------------------------------------- gift card

void GiftCardOrderHistoryButton::SetItem(const std::optional<Order>& order, const std::optional<RewardData>& reward) {
    // Stored even when empty: the row then keeps its look, but OnButton and Update do nothing.
    orderItemData = order;
    if (!order) return;
    if (reward) SetPicture(reward->rewardImageUrl.value_or(""));
    const std::string name = order->rewardName.value_or("");
    if (!name.empty())
        if (auto* label = itemName.Get()) label->SetText(TextPlaceholders::EscapeRichText(name));
    // All markers go off first, so a reused row does not keep an old one. Then the first layer
    // with the order's status lights up; a status without a layer shows none.
    for (auto& layer : statusLayerList)
        if (auto* marker = layer.UIObject.Get()) marker->SetActive(false);
    for (auto& layer : statusLayerList)
        if (layer.status == order->status) {
            if (auto* marker = layer.UIObject.Get()) marker->SetActive(true);
            break;
        }
}

void GiftCardOrderHistoryButton::OnButton() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    if (!player || !ui || !orderItemData) return;
    switch (RewardOrders::TapOf(orderItemData->status)) {
        case RewardOrders::GiftCardTap::StatusPopup:
            // Set before the popup is shown, because its OnEnable reads the selection.
            player->selectedGiftCardOrderItemData = orderItemData;
            ui->ShowPopup(GlobalEnums::UIPopupId::OrderDetailStatusPopup, true);
            break;
        case RewardOrders::GiftCardTap::Claim: {
            const std::string ref = orderItemData->externalRefId.value_or("");
            // Update locks the button only when it next runs, so a second tap before that is
            // stopped here, before it changes the selection.
            if (player->IsClaimInFlight(ref)) break;
            player->selectedGiftCardOrderItemData = orderItemData;
            player->ClaimReward(ref);
            break;
        }
        case RewardOrders::GiftCardTap::Details:
            player->selectedGiftCardOrderItemData = orderItemData;
            ui->ShowScreen(GlobalEnums::UIScreenId::OrderDetail, true, false);
            break;
        case RewardOrders::GiftCardTap::Nothing:
            break;
    }
}

void GiftCardOrderHistoryButton::Update() {
    auto* player = PlayerManager::Instance();
    auto* tap = button.Get();
    if (!player || !tap || !orderItemData) return;
    // Asked anew on each update, so the button unlocks by itself when the claim is no longer in
    // flight.
    tap->interactable = !player->IsClaimInFlight(orderItemData->externalRefId.value_or(""));
}

// ---------------------------------------------------------------- PayPal

void CashOrderHistoryButton::SetItem(const std::optional<CashOrderData>& order, const std::string& pictureAddress) {
    orderItemData = order;
    if (!order) return;
    SetPicture(pictureAddress);
    if (auto* label = itemName.Get()) label->SetText(RewardOrders::PayPalAmountText(order->amount));
    for (auto& layer : statusLayerList)
        if (auto* marker = layer.UIObject.Get()) marker->SetActive(false);
    for (auto& layer : statusLayerList)
        if (order->status && engine::EnumToName(layer.status) == *order->status) {
            if (auto* marker = layer.UIObject.Get()) marker->SetActive(true);
            break;
        }
}

void CashOrderHistoryButton::OnButton() {
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    if (!player || !ui || !orderItemData) return;
    switch (RewardOrders::TapOf(orderItemData->GetStatus())) {
        case RewardOrders::CashTap::PayPalPopup:
            player->selectedCashOrderItemData = orderItemData;
            // Cleared before the popup opens; otherwise its OnEnable would take over the player's
            // current cashout reward as if a prize flow had opened it.
            ui->orderDetailPaypalFromCollectFlow = false;
            ui->ShowPopup(GlobalEnums::UIPopupId::OrderDetailPaypalPopup, true);
            break;
        case RewardOrders::CashTap::Claim:
            // Payouts are tracked by createdAt, where gift cards use their external reference;
            // Update must ask with the same key.
            if (player->IsPayPalClaimInFlight(orderItemData->createdAt)) break;
            player->selectedCashOrderItemData = orderItemData;
            player->PayPalClaim(orderItemData->createdAt);
            break;
        case RewardOrders::CashTap::Nothing:
            break;
    }
}

void CashOrderHistoryButton::Update() {
    auto* player = PlayerManager::Instance();
    auto* tap = button.Get();
    if (!player || !tap || !orderItemData) return;
    tap->interactable = !player->IsPayPalClaimInFlight(orderItemData->createdAt);
}
