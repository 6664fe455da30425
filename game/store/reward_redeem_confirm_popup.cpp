/*
 * Holds a copy of the chosen reward and the balances around its purchase, and sends the order.
 * Enabling the popup takes the player's selected reward into SetItem, which works out the numbers
 * and leaves the drawing to a coroutine at the end of the frame. The labels are not written
 * directly: re-localising them brings in the numbers through the OnUpdate hooks. ConfirmAllowed is
 * the one rule for Confirm, asked on a toggle change, on each Update and again on the tap.
 */
#include "game/store/reward_redeem_confirm_popup.h"

#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"

void RewardRedeemConfirmPopup::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (player && player->selectedRewardData) SetItem(*player->selectedRewardData);
}

void RewardRedeemConfirmPopup::SetItem(const RewardData& item) {
    rewardData = item;
    auto* player = PlayerManager::Instance();
    currentTokensBalance = player ? player->GetTokensBalance() : 0;
    // A balance of 500 and a price of 200 leave 300. Nothing clamps the result, so a price above
    // the balance gives a negative number.
    remainingTokensBalance = currentTokensBalance - item.prizeAmount;
    StartCoroutine(FillAtEndOfFrame());
}

engine::Coroutine RewardRedeemConfirmPopup::FillAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    if (!rewardData) co_return;
    const std::string name = rewardData->rewardName.value_or("");
    // An unnamed reward leaves the label's earlier text in place.
    if (!name.empty())
        if (auto* text = itemNameText.Get()) text->SetText(TextPlaceholders::EscapeRichText(name));
    for (auto* label : {tokenPriceText.Get(), currentBalanceText.Get(), itemPurchasedPriceText.Get(),
                        remainingBalanceText.Get()})
        if (label) label->OnLocalize(true);
    if (auto* toggle = confirmToggle.Get()) {
        // The listener does not run for this reset, which is why Confirm is switched off
        // separately below.
        toggle->SetIsOnWithoutNotify(false);
        // The fill runs for each item set, but the toggle must get only one listener.
        if (!toggleBound_) {
            toggle->onValueChanged.AddListener([this](bool on) { ToggleValueChanged(on); });
            toggleBound_ = true;
        }
    }
    if (auto* button = confirmButton.Get()) button->interactable = false;
}

bool RewardRedeemConfirmPopup::ConfirmAllowed() const {
    auto* toggle = confirmToggle.Get();
    auto* player = PlayerManager::Instance();
    return toggle && toggle->isOn() && rewardData && player && !player->IsRedeemInFlight();
}

// The argument is ignored; ConfirmAllowed reads the toggle itself.
void RewardRedeemConfirmPopup::ToggleValueChanged(bool) {
    if (auto* button = confirmButton.Get()) button->interactable = ConfirmAllowed();
}

// An order still on its way keeps Confirm disabled, so the card is not ordered twice.
void RewardRedeemConfirmPopup::Update() {
    // This only switches Confirm off. Once a request has ended, the toggle has to change again to
    // bring it back.
    if (auto* button = confirmButton.Get(); button && button->interactable && !ConfirmAllowed())
        button->interactable = false;
}

void RewardRedeemConfirmPopup::OnConfirmButton() {
    auto* player = PlayerManager::Instance();
    if (!player || !rewardData || !ConfirmAllowed()) return;
    if (auto* button = confirmButton.Get()) button->interactable = false;
    // The popup closes without waiting for the outcome of the request.
    player->RedeemReward(rewardData->rewardId.value_or(""));
    player->TrackEvent("Clicked Confirm", PropertyTable{{"Source", std::string("Instant Rewards")},
                                                        {"Reward Name", rewardData->rewardName.value_or("")}});
    OnCloseButton();
}

void RewardRedeemConfirmPopup::OnUpdateTokenPriceText(std::string& translation) {
    if (rewardData) TextPlaceholders::Fill(translation, "{TK}", std::to_string(rewardData->prizeAmount));
}

void RewardRedeemConfirmPopup::OnUpdateCurrentBalanceText(std::string& translation) {
    TextPlaceholders::Fill(translation, "{TK}", std::to_string(currentTokensBalance));
}

void RewardRedeemConfirmPopup::OnUpdateRemainingBalanceText(std::string& translation) {
    TextPlaceholders::Fill(translation, "{TK}", std::to_string(remainingTokensBalance));
}
