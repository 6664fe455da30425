/*
 * Runs the two pages for players who have not qualified yet. Enabling a page calls the virtual
 * UpdateUI, which reads the settings of the page's Tier() and fills the jackpot and the progress
 * bar, while Update refreshes the countdown label. The label callbacks hand their text to
 * TournamentTier, so the wording rules are shared by both tiers.
 */
#include "game/competitions/tournament_entry_popups.h"

#include "game/competitions/competition_texts.h"
#include "game/competitions/tournament_tier.h"
#include "game/player/player_manager.h"

namespace {

void Raise(engine::Canvas* canvas, bool activate, int order) {
    if (!canvas) return;
    canvas->overrideSorting = activate;
    canvas->sortingOrder = order;
}

}  // namespace

void TournamentEntryPage::OnEnable() {
    UpdateUI();
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string(Source())}});
}

void TournamentEntryPage::Update() {
    // Localising again each frame is what moves the countdown: the time is filled in by
    // OnUpdateTimerText, not stored in the label.
    if (auto* timer = remainingTimeText.Get()) timer->OnLocalize();
}

void TournamentEntryPage::UpdateUI() {
    const auto* settings = TournamentTier::Settings(Tier());
    // Without settings the jackpot and the bar keep what they last showed.
    if (!settings) return;
    if (auto* jackpot = jackpotCashAmountText.Get())
        jackpot->SetText(CompetitionTexts::CashText(settings->cashJackpotAmount));
    UpdateProgressSlider();
}

void TournamentEntryPage::UpdateProgressSlider() {
    auto* slider = progressSlider.Get();
    const auto* status = TournamentTier::Status(Tier());
    const auto* settings = TournamentTier::Settings(Tier());
    if (!slider || !status || !settings) return;
    // Nothing required: the bar is full (a division by zero would give no value at all).
    const float value = settings->minCrownsRequired > 0
                            ? static_cast<float>(status->crownsTotal) / static_cast<float>(settings->minCrownsRequired)
                            : slider->maxValue();
    // The casts keep the fraction: 30 crowns of 120 give 0.25. A surplus gives more than 1, as 150
    // of 120 gives 1.25, and is passed on unclamped.
    slider->SetValue(value);
}

void TournamentEntryPage::OnUpdateRequirementDescriptionText(std::string& translation) {
    TournamentTier::FillRequirement(translation, Tier());
}
void TournamentEntryPage::OnUpdateProgressDescriptionText(std::string& translation) {
    TournamentTier::FillProgress(translation, Tier());
}
void TournamentEntryPage::OnUpdateTimerText(std::string& translation) {
    TournamentTier::FillTimer(translation, Tier());
}
void TournamentEntryPage::OnUpdateGoal1Text(std::string& translation) { TournamentTier::FillGoal1(translation); }
void TournamentEntryPage::OnUpdateGoal2Text(std::string& translation) { TournamentTier::FillGoal2(translation); }

void TournamentEntryPage::OnOpenTooltipButton() {
    if (auto* bubble = tooltip.Get()) bubble->ShowTooltip(true);
}
void TournamentEntryPage::OnCloseTooltipButton() {
    if (auto* bubble = tooltip.Get()) bubble->ShowTooltip(false);
}

void RoyaleTournamentEntryPopup::UpdateUI() {
    // Set before the base call, which returns early when the tier has no settings; the lock is
    // right even then.
    if (auto* lock = lockWidget.Get()) lock->SetActive(!TournamentTier::RoyaleEligible());
    TournamentEntryPage::UpdateUI();
}

void RoyaleTournamentEntryPopup::ActivateOnboardingHitCanvasOverrideSorting(bool activate, int sortOrder) {
    const int order = activate ? sortOrder : 0;
    Raise(titleCanvasOverrideSortingObjects.Get(), activate, order);
    Raise(jackpotTitleCanvasOverrideSortingObjects.Get(), activate, order);
    // With a sortOrder of 10 the two titles draw at 10 and the highlight at 9, so it stays behind
    // them.
    Raise(prizeHighlightCanvasOverrideSortingObjects.Get(), activate, order - 1);
}

void RoyaleTournamentEntryPopup::DisableHighlights() {
    UIPopup::DisableHighlights();
    // The 1 has no effect, since a false activate replaces the order with 0.
    ActivateOnboardingHitCanvasOverrideSorting(false, 1);
}
