/*
 * Shows a gift-card order's progress and offers a refund where its status allows one. SetItem
 * stores the order and its catalogue item, restores the template look and starts a fill for the
 * end of the frame; a generation counter lets only the newest fill write. The look derived from
 * the status drives the markers, bar, description, address and refund button. The localized price
 * and address get their values from the two OnUpdate methods.
 */
#include "game/store/order_detail_status_popup.h"

#include "game/player/player_manager.h"
#include "game/store/store_picture.h"
#include "game/store/store_view_parts.h"
#include "game/ui/text/text_placeholders.h"

using namespace StoreViewParts;

namespace {

using RewardStatus = GlobalEnums::RewardStatus;

}  // namespace

// Saves the laid-out look before the first order changes it; the price is not saved, as Clear has
// it translated again.
void OrderDetailStatusPopup::Awake() {
    if (auto* image = itemImage.Get()) templateSprite_ = image->sprite;
    templateName_ = TextOf(itemNameText);
    templateNumber_ = TextOf(orderNumberText);
    templatePlaced_ = TextOf(orderPlacedText);
}

void OrderDetailStatusPopup::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->selectedGiftCardOrderItemData) return;  // keeps what it showed
    const auto& order = *player->selectedGiftCardOrderItemData;
    SetItem(order, player->GetRewardData(order.rewardId.value_or("")));
}

void OrderDetailStatusPopup::SetItem(const Order& order, const std::optional<RewardData>& item) {
    orderItemData = order;
    rewardData = item;
    Clear();
    // The number is raised before the coroutine starts, so a fill still waiting for an older order
    // no longer matches and returns early.
    StartCoroutine(FillAtEndOfFrame(++generation_));
}

// An order without its catalogue item does not show the last order's name, number, date or price.
void OrderDetailStatusPopup::Clear() {
    if (auto* image = itemImage.Get()) image->sprite = templateSprite_;
    SetText(itemNameText, templateName_);
    SetText(orderNumberText, templateNumber_);
    SetText(orderPlacedText, templatePlaced_);
    // OnUpdateTokenPriceText reads rewardData, which is why SetItem assigns it before calling
    // Clear.
    if (auto* price = tokenPriceText.Get()) price->OnLocalize(true);
}

engine::Coroutine OrderDetailStatusPopup::FillAtEndOfFrame(uint64_t generation) {
    co_await engine::WaitForEndOfFrame();
    Fill(generation);
}

void OrderDetailStatusPopup::Fill(uint64_t generation) {
    if (generation != generation_ || !orderItemData) return;
    const Order& order = *orderItemData;
    // Without a catalogue item the picture, name, number, date and price keep what Clear left,
    // while the status part below is still filled.
    if (rewardData) {
        const std::string address = rewardData->rewardImageUrl.value_or("");
        if (!address.empty())
            StartCoroutine(
                LoadStorePicture(itemImage, address, [this, generation] { return generation == generation_; }));
        const std::string name = rewardData->rewardName.value_or("");
        if (!name.empty()) SetText(itemNameText, TextPlaceholders::EscapeRichText(name));
        SetText(orderNumberText, "#" + std::to_string(order.orderNumber));
        // A zero timestamp leaves the template's date text in place.
        if (order.redeemDateTimestamp != 0) SetText(orderPlacedText, RewardOrders::DateText(order.redeemDateTimestamp));
        if (auto* price = tokenPriceText.Get()) price->OnLocalize(true);
    }
    const auto look = RewardOrders::LookOf(order.status);
    // Every marker is written on each fill, so none stays lit from the order before.
    SetActive(statusSending, look.marker == RewardStatus::Sending);
    SetActive(statusFlagged, look.marker == RewardStatus::Flagged);
    SetActive(statusRefunded, look.marker == RewardStatus::Refunded);
    SetActive(statusFailed, look.marker == RewardStatus::Failed);
    if (auto* bar = slider.Get()) {
        bar->interactable = false;
        bar->SetValue(look.progress);
    }
    SetActive(descriptionHolder, look.description.has_value());
    SetActive(descriptionSending, look.description == RewardStatus::Sending);
    SetActive(descriptionFlagged, look.description == RewardStatus::Flagged);
    SetActive(descriptionRefunded, look.description == RewardStatus::Refunded);
    auto* player = PlayerManager::Instance();
    // The address shows only if the status calls for it and the account has one; the text is
    // translated again only then, so its placeholder has a value to take.
    const bool email = look.accountEmail && player && !player->playerCredentials.playerEmail.empty();
    SetActive(emailToHolder, email);
    if (email)
        if (auto* text = emailToText.Get()) text->OnLocalize(true);
    SetActive(refundButtonHolder, look.refundButton);
}

void OrderDetailStatusPopup::OnUpdateTokenPriceText(std::string& translation) {
    // A prizeAmount of 500 puts 500 in place of {TK}; without a catalogue item the translation is
    // left untouched.
    if (rewardData) TextPlaceholders::Fill(translation, "{TK}", std::to_string(rewardData->prizeAmount));
}

void OrderDetailStatusPopup::OnUpdateEmailToText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    if (player && !player->playerCredentials.playerEmail.empty())
        TextPlaceholders::Fill(translation, "{Email}", player->playerCredentials.playerEmail);
}

void OrderDetailStatusPopup::OnRefundButton() {
    auto* player = PlayerManager::Instance();
    if (player && orderItemData) {
        // The refund is asked for by the order's external reference, and the popup closes without
        // waiting for an answer.
        player->RefundReward(orderItemData->externalRefId.value_or(""));
        player->TrackEvent("Clicked Refund");
    }
    OnCloseButton();
}
