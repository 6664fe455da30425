/*
 * Shows crowns against the minimum of the tier that crownTournamentButton displays, and adapts the
 * base collect steps to enrolment. The sampled prevEnrolledCrownTournament steers the flow: when
 * it is false, an arriving icon starts a timed count-up that ends the collect through
 * OnCurrencyUpdateFinished; when it is true, the base stepping applies. EndCollectEffectTask
 * compares the sample with the present state, raises the matching event and samples again, so the
 * sample must stay untouched while a collect runs.
 */
#include "game/ui/hud/crowns_currency_widget.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"

using TournamentType = GlobalEnums::TournamentType;

void CrownsCurrencyWidget::Awake() {
    SetPrevStats();
    // Kept because a count-up overwrites incrementAmount; computing from the untouched base stops
    // one result from feeding the next.
    baseIncrementAmount = incrementAmount;
}

void CrownsCurrencyWidget::SetPrevStats() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->crownTournamentStatusData || !player->crownRoyaleStatusData) return;
    prevEnrolledCrownTournament = player->crownTournamentStatusData->enrolled;
    if (auto* button = crownTournamentButton.Get()) prevTournamentType = button->currentTournamentType;
}

int CrownsCurrencyWidget::GetPlayerCurrencyAmount() const {
    auto* player = PlayerManager::Instance();
    auto* button = crownTournamentButton.Get();
    if (!player || !player->crownTournamentStatusData || !player->crownRoyaleStatusData || !button) return 0;
    switch (button->currentTournamentType) {
        case TournamentType::ROYALE:
            return player->crownRoyaleStatusData->crownsTotal;
        case TournamentType::CROWN:
            return player->crownTournamentStatusData->crownsTotal;
        case TournamentType::NONE:
            break;
    }
    return 0;
}

int CrownsCurrencyWidget::GetMinCrownsRequired() const {
    auto* player = PlayerManager::Instance();
    auto* button = crownTournamentButton.Get();
    if (!player || !player->crownTournamentSettingsData || !player->crownRoyaleSettingsData || !button)
        return 0;
    switch (button->currentTournamentType) {
        case TournamentType::ROYALE:
            return player->crownRoyaleSettingsData->minCrownsRequired;
        case TournamentType::CROWN:
            return player->crownTournamentSettingsData->minCrownsRequired;
        case TournamentType::NONE:
            break;
    }
    return 0;
}

void CrownsCurrencyWidget::SetCurrencyText(int amount) {
    if (auto* label = currencyText.Get())
        label->SetText(std::to_string(amount) + "/" + std::to_string(GetMinCrownsRequired()));
}

void CrownsCurrencyWidget::UpdateCurrencyUI() {
    SetCurrencyText(currencyAmount);
    UpdateProgressSlider(currencyAmount);
}

void CrownsCurrencyWidget::UpdateProgressSlider(int amount) {
    auto* slider = progressSlider.Get();
    int minimum = GetMinCrownsRequired();
    // A minimum of 0 leaves the slider as it is and avoids a division by zero; 30 crowns of 40
    // give 0.75.
    if (slider && minimum != 0) slider->SetValue(static_cast<float>(amount) / static_cast<float>(minimum));
}

engine::Transform* CrownsCurrencyWidget::GetTargetTransform() const {
    // The dummy copies the position and size of this widget when the sample says enrolled, and of
    // targetTransform otherwise.
    engine::RectTransform* source = prevEnrolledCrownTournament
                                        ? engine::RectTransform::Of(transform())
                                        : engine::RectTransform::Of(targetTransform.Get());
    engine::RectTransform* dummy = dummyTargetTransform.Get();
    if (dummy && source) {
        engine::Rect r = source->rect();
        dummy->SetAnchoredPosition(source->anchoredPosition());
        dummy->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, r.width);
        dummy->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, r.height);
    }
    return dummy;
}

void CrownsCurrencyWidget::StartCollectEffect() {
    CurrencyWidget::StartCollectEffect();
    // progressShowing keeps the start event from firing again for later icons of the same collect;
    // EndCollectEffectTask clears it.
    if (!prevEnrolledCrownTournament && !progressShowing && OnCollectStartEffect.ListenerCount() > 0) {
        OnCollectStartEffect.Invoke();
        progressShowing = true;
    }
}

void CrownsCurrencyWidget::PlayCollectEffect() {
    // The base call pulses, but also steps the number, so the old amount is put back for the
    // count-up to start from. With 10 shown, 13 owned and an increment of 1, the base draws 11,
    // the amount returns to 10, and the coroutine then steps through 11, 12 and 13 if time allows.
    int remembered = currencyAmount;
    CurrencyWidget::PlayCollectEffect();
    if (!prevEnrolledCrownTournament) {
        currencyAmount = remembered;
        StartCoroutine(UpdateCurrencyWithCollectedTask(0.25f));
    }
}

int CrownsCurrencyWidget::StepIncrement(float maxDuration, int difference, int baseIncrement) {
    if (difference == 0) return baseIncrement;
    double q = static_cast<double>(maxDuration) / difference * baseIncrement;
    // Values that an int could not hold and results below 1 fall back to the base. With 0.25
    // seconds, a difference of 5 and a base of 1, q is 0.05, so 1 is returned.
    if (!std::isfinite(q) || q >= static_cast<double>(INT_MAX) || q < 1) return baseIncrement;
    return static_cast<int>(q);
}

bool CrownsCurrencyWidget::TutorialHoldsCrowns() {
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding || onboarding->IsOnboardingDone()) return false;
    auto* player = PlayerManager::Instance();
    if (!player || !player->userAppStatus || !player->userAppStatus->onBoardingStep) return false;
    const std::string& step = *player->userAppStatus->onBoardingStep;
    return step == "CROWN_STEP" || step == "TOURNAMENT_CROWN_DESTROY_STEP";
}

engine::Coroutine CrownsCurrencyWidget::UpdateCurrencyWithCollectedTask(float maxDuration) {
    int real = GetPlayerCurrencyAmount();
    incrementAmount = StepIncrement(maxDuration, real - currencyAmount, baseIncrementAmount);
    co_await engine::WaitForSecondsRealtime(0.5);
    co_await DoUpdateCurrencyWithCollectedTask(maxDuration);
    // In the tutorial's crown steps OnCurrencyUpdateFinished skips EndCollectEffect, so the snap
    // to the real amount is made here while the counter stays open.
    if (TutorialHoldsCrowns()) TryUpdateCurrencyUI(false);
}

void CrownsCurrencyWidget::OnCurrencyUpdateFinished() {
    // The collect is ended here because this class's task, unlike the base one, does not call
    // EndCollectEffect itself.
    if (!TutorialHoldsCrowns()) EndCollectEffect();
}

engine::Coroutine CrownsCurrencyWidget::EndCollectEffectTask() {
    auto* player = PlayerManager::Instance();
    auto* button = crownTournamentButton.Get();
    if (!prevEnrolledCrownTournament) {
        bool enrolled =
            player && player->crownTournamentStatusData && player->crownTournamentStatusData->enrolled;
        (enrolled ? OnCollectEndAndUnlockEffect : OnCollectEndEffect).Invoke();
    } else if (prevTournamentType == TournamentType::CROWN && button &&
               button->GetTournamentType() == TournamentType::ROYALE) {
        OnCollectEndAndSwapEffect.Invoke();
    }
    // Only after the comparison above, since this overwrites the sample it reads.
    SetPrevStats();
    if (activeOnlyForCollect) gameObject()->SetActive(false);
    progressShowing = false;
    co_await engine::NextFrame();
}
