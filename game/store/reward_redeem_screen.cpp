/*
 * Shows one reward in detail and leads either to the e-mail popup or back to the main menu. The
 * reward arrives through the player's selection on enable or directly through SetItem; both store
 * a copy and postpone Fill to the end of the frame. Fill then derives everything visible from that
 * copy and the player's tokens.
 */
#include "game/store/reward_redeem_screen.h"

#include "engine/ui/rect_transform.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

std::string RewardRedeemScreen::TermsText(const RewardData& item) {
    std::string text;
    const std::string disclaimer = item.brandDisclaimer.value_or("");
    const std::string terms = item.termsAndConditions.value_or("");
    // Each section sets its own sizes and is left out when its source is missing or empty, so a
    // reward with neither gives an empty string.
    if (!disclaimer.empty()) text += "<size=120%><b>Brand Disclaimer:</b> \n\n<size=100%>" + disclaimer;
    if (!terms.empty()) text += "<size=120%>\r\n\n<b>Terms & Conditions:</b> \n\n<size=100%>" + terms;
    return text;
}

void RewardRedeemScreen::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->selectedRewardData) return;  // shows what it showed before
    rewardData = player->selectedRewardData;
    StartCoroutine(FillAtEndOfFrame());
}

void RewardRedeemScreen::SetItem(const RewardData& item) {
    rewardData = item;
    StartCoroutine(FillAtEndOfFrame());
}

engine::Coroutine RewardRedeemScreen::FillAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    Fill();
}

void RewardRedeemScreen::Fill() {
    if (!rewardData) return;
    if (auto* card = rewardCard.Get()) {
        // The null screen marks a card that belongs to no catalogue; its button is disabled next,
        // so it cannot open the redemption again.
        card->SetItem(rewardData, nullptr);
        if (auto* button = card->button.Get()) button->interactable = false;
    }
    if (auto* text = richText.Get()) {
        text->SetText(TermsText(*rewardData));
        // The scroll area starts at the top of the text.
        if (auto* rect = text->GetComponent<engine::RectTransform>()) {
            auto position = rect->position();
            // Only y changes: a text 800 high is placed at -400.
            position.y = -rect->rect().height / 2;
            rect->SetPosition(position);
        }
    }
    auto* player = PlayerManager::Instance();
    // Exactly one of the two choices is offered. Without a player the reward counts as
    // unaffordable, which leaves the way back.
    const bool affordable = player && player->CanAffordTokens(rewardData->prizeAmount);
    if (auto* redeem = redeemButton.Get()) redeem->SetActive(affordable);
    if (auto* keepRolling = keepRollingButton.Get()) keepRolling->SetActive(!affordable);
}

void RewardRedeemScreen::OnRedeemButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::RewardRedeemEmailPopup, true);
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Clicked Redeem",
                           PropertyTable{{"Reward Name", rewardData ? rewardData->rewardName.value_or("") : ""}});
}

void RewardRedeemScreen::OnKeepRollingButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::MainMenu, false, false);
}
