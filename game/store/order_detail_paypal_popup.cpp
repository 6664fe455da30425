/*
 * Shows one PayPal payout order and lets a failed one be retried. Enabling with a selected order,
 * or calling SetItem, copies the order, puts the template look back at once and leaves the filling
 * to a coroutine at the end of the frame. A generation counter ties each fill and picture load to
 * the order that started it.
 */
#include "game/store/order_detail_paypal_popup.h"

#include "game/player/player_manager.h"
#include "game/store/store_picture.h"
#include "game/store/store_view_parts.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

using namespace StoreViewParts;

namespace {

using CashOrderStatus = GlobalEnums::CashOrderStatus;

}  // namespace

// Keeps the picture and texts the popup was laid out with, before an order overwrites them, so
// that Clear can put them back.
void OrderDetailPaypalPopup::Awake() {
    if (auto* image = itemImage.Get()) templateSprite_ = image->sprite;
    templateName_ = TextOf(itemNameText);
    templateNumber_ = TextOf(orderNumberText);
    templatePlaced_ = TextOf(orderPlacedText);
    templateEmail_ = TextOf(emailToText);
}

void OrderDetailPaypalPopup::OnEnable() {
    auto* ui = UIManager::Instance();
    auto* player = PlayerManager::Instance();
    if (ui && player && ui->orderDetailPaypalFromCollectFlow) currentCashoutRewardData = player->cashoutRewardData;
    if (player && player->selectedCashOrderItemData) SetItem(*player->selectedCashOrderItemData);
}

void OrderDetailPaypalPopup::SetItem(const CashOrderData& order) {
    orderItemData = order;
    Clear();
    // Two SetItem calls in one frame start fills 1 and 2; by the time they run generation_ is 2,
    // so Fill drops the first.
    StartCoroutine(FillAtEndOfFrame(++generation_));
}

void OrderDetailPaypalPopup::Clear() {
    if (auto* image = itemImage.Get()) image->sprite = templateSprite_;
    SetText(itemNameText, templateName_);
    SetText(orderNumberText, templateNumber_);
    SetText(orderPlacedText, templatePlaced_);
    SetText(emailToText, templateEmail_);
}

engine::Coroutine OrderDetailPaypalPopup::FillAtEndOfFrame(uint64_t generation) {
    co_await engine::WaitForEndOfFrame();
    Fill(generation);
}

void OrderDetailPaypalPopup::Fill(uint64_t generation) {
    if (generation != generation_ || !orderItemData) return;
    const CashOrderData& order = *orderItemData;
    auto* player = PlayerManager::Instance();
    // The check turns false as soon as SetItem raises the generation, which marks a slow load as
    // belonging to an earlier order.
    if (player && !player->paypalImageURL.empty())
        StartCoroutine(LoadStorePicture(itemImage, player->paypalImageURL,
                                        [this, generation] { return generation == generation_; }));
    SetText(itemNameText, RewardOrders::PayPalAmountText(order.amount));
    SetActive(orderNumberLabelText, true);
    SetActive(orderPlacedLabelText, true);
    SetText(orderNumberText, "#" + std::to_string(order.orderNumber));
    if (auto* number = orderNumberText.Get()) number->gameObject()->SetActive(true);
    // A zero time means there is no date to show, and the template text restored by Clear stays.
    if (order.createdAt != 0) {
        SetText(orderPlacedText, RewardOrders::DateText(order.createdAt));
        if (auto* placed = orderPlacedText.Get()) placed->gameObject()->SetActive(true);
    }
    const auto look = RewardOrders::LookOf(order.GetStatus());
    // Each marker is set on or off, never skipped, so the one a previous order lit goes out.
    SetActive(statusSending, look.marker == CashOrderStatus::REQUESTED);
    SetActive(statusRedeemed, look.marker == CashOrderStatus::REDEEMED);
    SetActive(statusClaimed, look.marker == CashOrderStatus::CLAIMED);
    SetActive(statusFlagged, look.marker == CashOrderStatus::FLAGGED);
    SetActive(statusFailed, look.marker == CashOrderStatus::FAILED);
    if (auto* bar = slider.Get()) {
        bar->interactable = false;
        bar->SetValue(look.progress);
    }
    // An empty description equals none of the statuses, so the holder and all four texts go off
    // together.
    SetActive(descriptionHolder, look.description.has_value());
    SetActive(descriptionSending, look.description == CashOrderStatus::REQUESTED);
    SetActive(descriptionRedeemed, look.description == CashOrderStatus::REDEEMED);
    SetActive(descriptionClaimed, look.description == CashOrderStatus::CLAIMED);
    SetActive(descriptionFlagged, look.description == CashOrderStatus::FLAGGED);
    SetText(emailToText, TextPlaceholders::EscapeRichText(order.email.value_or("")));
    SetActive(retryButtonHolder, look.retryButton);
}

void OrderDetailPaypalPopup::OnRetryButton() {
    // The status is tested here too, so the retry does not depend on the button being hidden for
    // other orders. The payout is named by its createdAt.
    if (!orderItemData || orderItemData->GetStatus() != CashOrderStatus::FAILED) return;
    if (auto* player = PlayerManager::Instance()) player->PayPalRetry(orderItemData->createdAt);
    OnCloseButton();
}
