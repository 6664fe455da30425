/*
 * Shows the prize table of the tourney selected in PlayerManager. OnEnable copies that selection
 * into tourneyData, and UpdateUI then fills the texts and picks one podium layout, which sorts the
 * prizes into its slots by rank. The text callbacks fill their placeholders from the same
 * tourneyData and leave the text alone while it is empty. Play closes the popup and passes the
 * data to the cash-tourney screen.
 */
#include "game/competitions/tourney_prize_pool_popup.h"

#include "game/competitions/competition_texts.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/competitions/varnels_cash_tourneys_tab.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

void TourneyPrizePoolPopup::PodiumReward::UpdateUI(const TourneyPrizePoolReward* prize) const {
    if (auto* cash = cashImage.Get()) cash->SetActive(false);
    if (auto* rolls = rollsImage.Get()) rolls->SetActive(false);
    // An empty slot shows no amount left from an earlier, larger pool.
    auto* amount = rewardAmountText.Get();
    if (!prize) {
        if (amount) amount->SetText("");
        return;
    }
    // A missing or unknown currency leaves both pictures hidden, but its amount is still written.
    const std::string code = prize->currencyCode.value_or("");
    if (code == "ATM_CASH") {
        if (auto* cash = cashImage.Get()) cash->SetActive(true);
    } else if (code == "ROLLS") {
        if (auto* rolls = rollsImage.Get()) rolls->SetActive(true);
    }
    if (amount) amount->SetText(CompetitionTexts::PrizeAmountText(code, prize->amount));
}

void TourneyPrizePoolPopup::Podium::UpdateUI(const std::vector<TourneyPrizePoolReward>& pool) const {
    // One entry per slot, pointing into pool, so the pointers hold only for this call. Slots left
    // null are blanked at the end.
    std::vector<const TourneyPrizePoolReward*> filled(rewards.size(), nullptr);
    for (const auto& prize : pool) {
        if (prize.rank > static_cast<int>(rewards.size())) continue;
        for (size_t slot = 0; slot < rewards.size(); ++slot)
            if (rewards[slot].rank == prize.rank) {
                // Prizes are matched by rank, not by position, and the first of a rank wins. With
                // slots 1, 2, 3 and pool ranks 2, 1, 2, slot 1 gets the second prize, slot 2 the
                // first, and slot 3 is cleared.
                if (!filled[slot]) filled[slot] = &prize;
                break;
            }
    }
    for (size_t slot = 0; slot < rewards.size(); ++slot) rewards[slot].UpdateUI(filled[slot]);
}

const TourneyPrizePoolPopup::Podium* TourneyPrizePoolPopup::ChoosePodium(size_t prizes) const {
    if (podiums.empty()) return nullptr;
    for (const auto& podium : podiums)
        if (podium.rewards.size() == prizes) return &podium;
    // With layouts of 1, 3 and 5 slots, 4 prizes land on the last one. So do 8, where ranks above
    // 5 are not shown.
    return &podiums.back();
}

void TourneyPrizePoolPopup::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        tourneyData = player->selectedAvailableTourneyData;
        player->TrackEvent("Viewed Varnel\u2019s Cash Prize Table");
    }
    UpdateUI();
}

void TourneyPrizePoolPopup::UpdateUI() {
    if (!tourneyData) return;
    for (auto& ref : titleTexts)
        if (auto* title = ref.Get()) title->OnLocalize(true);
    if (auto* seats = numberOfPlayersText.Get()) seats->SetText(std::to_string(tourneyData->numberOfPlayers));
    if (auto* fee = entryFeeText.Get()) fee->SetText(std::to_string(tourneyData->entryFee));
    // Past this line ChoosePodium cannot return null, so chosen is used unchecked.
    if (podiums.empty()) return;
    // All layouts are hidden first, since an earlier opening may have shown a different one.
    for (const auto& podium : podiums)
        if (auto* element = podium.element.Get()) element->SetActive(false);
    const Podium* chosen = ChoosePodium(tourneyData->prizePool.size());
    if (auto* element = chosen->element.Get()) element->SetActive(true);
    chosen->UpdateUI(tourneyData->prizePool);
}

void TourneyPrizePoolPopup::OnPlayButton() {
    OnCloseButton();
    auto* ui = UIManager::Instance();
    auto* screen = ui ? dynamic_cast<VarnelsCashScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::VarnelsCashTournament))
                      : nullptr;
    // tourneyData is read after the popup was closed, so closing must leave it in place. Without a
    // UI manager or a screen of the expected type, Play just closes the popup.
    if (screen) screen->OnPlayTourneyButton(tourneyData, VarnelsCashScreenTourneysTab::kPrizeTableSource);
}

void TourneyPrizePoolPopup::OnOpenTooltipButton() {
    if (auto* tip = tooltip.Get()) tip->ShowTooltip(true);
}

void TourneyPrizePoolPopup::OnCloseTooltipButton() {
    if (auto* tip = tooltip.Get()) tip->ShowTooltip(false);
}

void TourneyPrizePoolPopup::OnUpdateTitleText(std::string& translation) {
    if (titleTexts.empty() || !tourneyData) return;
    // A tourney without a name fills in empty text, so the raw placeholder does not show.
    TextPlaceholders::Fill(translation, kNamePlaceholder, tourneyData->name.value_or(""));
}

void TourneyPrizePoolPopup::OnUpdateGoal1Text(std::string& translation) {
    if (!tourneyData) return;
    // The super crown's range: a minimum of 2 and a maximum of 5 give "2-5".
    TextPlaceholders::Fill(translation, kGoal1Placeholder,
                           std::to_string(tourneyData->superCrownCrownsMin) + "-" +
                               std::to_string(tourneyData->superCrownCrownsMax));
}

void TourneyPrizePoolPopup::OnUpdateGoal2Text(std::string& translation) {
    if (!tourneyData) return;
    TextPlaceholders::Fill(translation, kGoal2Placeholder, std::to_string(tourneyData->diceRollDoublesCrowns));
}
