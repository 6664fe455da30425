/*
 * Shows the player's pending cash-out prize in the layout of its type and decides where collecting
 * it leads. Enabling the screen hides the layouts, copies the prize record from the player and
 * activates the first layout whose type name matches. The text handlers then work only from that
 * copy and the stored layout index, so both must be set before a text is localized. The same code
 * refreshes the cash widget on the transition overlay.
 */
#include "game/minigames/cashout_win_screen.h"

#include "engine/data/enum_names.h"
#include "game/core/money_text.h"
#include "game/minigames/atm_minigame_manger.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

using RewardType = GlobalEnums::CashoutRewardType;

void CashoutSceneTransition::UpdateUI() {
    if (auto* widget = cashWidget.Get()) widget->TryUpdateCurrencyUI(false);
}

std::string CashoutWinScreen::AmountText(const CashoutRewardData& reward) {
    switch (reward.GetRewardType().value_or(RewardType::None)) {
        case RewardType::TOKENS:
            // Integer division drops the remainder, so 25500 shows as "25k" and 999 as "0k".
            return std::to_string(reward.amount / 1000) + "k";
        case RewardType::ROLLS:
        case RewardType::GIFT_CARD:
            return std::to_string(reward.amount);
        case RewardType::ATM_CASH_PCT:
        case RewardType::ATM_JACKPOT:
            return MoneyFormat::CentsDecimal(reward.amount);
        case RewardType::None:
            break;
    }
    return "";
}

void CashoutWinScreen::OnEnable() {
    // Hiding comes before the early returns, so a missing player or a prize without a type leaves
    // no layout showing.
    for (auto& layout : layoutObjects)
        if (auto* holder = layout.layoutHolder.Get()) holder->SetActive(false);
    auto* player = PlayerManager::Instance();
    if (!player) return;
    currentCashoutRewardData = player->cashoutRewardData;
    if (!currentCashoutRewardData || !currentCashoutRewardData->type) return;
    for (size_t i = 0; i < layoutObjects.size(); ++i) {
        if (engine::EnumToName(layoutObjects[i].type) != *currentCashoutRewardData->type) continue;
        // Stored before the texts are localized, because the handlers give up while
        // CurrentLayout() is null.
        currentLayoutObject = i;
        if (auto* holder = layoutObjects[i].layoutHolder.Get()) {
            holder->SetActive(true);
            for (auto& text : layoutObjects[i].amountText)
                if (auto* t = text.Get()) t->OnLocalize(true);
            for (auto& text : layoutObjects[i].extraInfoText)
                if (auto* t = text.Get()) t->OnLocalize(true);
        }
        return;
    }
}

const CashoutWinScreen::LayoutObject* CashoutWinScreen::CurrentLayout() const {
    // The index is checked against the current size because the layout list is public and may have
    // changed since the index was stored.
    return currentLayoutObject && *currentLayoutObject < layoutObjects.size() ? &layoutObjects[*currentLayoutObject]
                                                                             : nullptr;
}

void CashoutWinScreen::OnUpdateAmountText(std::string& translation) {
    const auto* layout = CurrentLayout();
    if (translation.empty() || !layout || layout->amountText.empty() || !currentCashoutRewardData) return;
    TextPlaceholders::Fill(translation, "{amount}", AmountText(*currentCashoutRewardData));
}

void CashoutWinScreen::OnUpdateExtraInfoText(std::string& translation) {
    const auto* layout = CurrentLayout();
    if (translation.empty() || !layout || layout->extraInfoText.empty() || !currentCashoutRewardData) return;
    TextPlaceholders::Fill(translation, "{extra}", currentCashoutRewardData->extraInfo.value_or(""));
}

void CashoutWinScreen::OnCollectButton() {
    auto* onboarding = OnboardingManager::Instance();
    auto* player = PlayerManager::Instance();
    if (onboarding && !onboarding->IsOnboardingDone() && player && player->userAppStatus &&
        player->userAppStatus->onBoardingStep == "CASHOUT_MINIGAME_STEP")
        player->TrackEvent("Onboarding Cashout Collect");
    const auto type = currentCashoutRewardData ? currentCashoutRewardData->GetRewardType() : std::nullopt;
    // An empty optional equals none of these values, so a missing prize or an unknown type name
    // skips the popup and returns to the world.
    if (type == RewardType::ATM_JACKPOT || type == RewardType::ATM_CASH_PCT || type == RewardType::GIFT_CARD) {
        if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::ATMCashoutRedeemPopup, true);
        return;
    }
    GoBackToWorldScene();
}

void CashoutWinScreen::GoBackToWorldScene() {
    if (auto* manager = ATMMinigameManger::Instance()) manager->GoBackToWorldScene();
}
