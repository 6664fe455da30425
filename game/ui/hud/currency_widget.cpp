/*
 * Keeps the shown number, currencyAmount, apart from the balance that GetPlayerCurrencyAmount
 * reads, and moves the first towards the second. Arriving icons step it through PlayCollectEffect,
 * while UpdateCurrencyWithCollected runs a timed count-up. In this class both are closed by
 * EndCollectEffect, which sets the number to the balance and starts the task that hides the pulse
 * and, if it was shown just for the collect, the counter.
 */
#include "game/ui/hud/currency_widget.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"

int CurrencyWidget::GetCostCurrency(const CostData& cost) const {
    if (!PlayerManager::Instance()) return 0;
    return PlayerManager::GetCostAmount(cost, currencyType);
}

void CurrencyWidget::SetCurrencyText(int amount) {
    if (auto* label = currencyText.Get()) label->SetText(std::to_string(amount));
}

void CurrencyWidget::OnEnable() {
    // During the tutorial a counter that appeared for a collect stays.
    if (auto* onboarding = OnboardingManager::Instance(); onboarding && !onboarding->IsOnboardingDone())
        activeOnlyForCollect = false;
}

void CurrencyWidget::StartCollectEffect() {
    if (!gameObject()->activeSelf()) {
        // Set before SetActive so that OnEnable can still clear it during the tutorial.
        activeOnlyForCollect = true;
        gameObject()->SetActive(true);
    } else {
        activeOnlyForCollect = false;
    }
}

void CurrencyWidget::PlayCollectEffect() {
    if (auto* pulse = collectEffect.Get()) {
        if (!pulse->gameObject()->activeSelf()) pulse->gameObject()->SetActive(true);
        pulse->Play();
    }
    // The step is not compared with the balance; EndCollectEffect later replaces the sum with the
    // real amount.
    currencyAmount += incrementAmount;
    UpdateCurrencyUI();
}

void CurrencyWidget::EndCollectEffect() {
    // The base task waits half a second before it hides anything, which leaves time to see the
    // final number set below.
    StartCoroutine(EndCollectEffectTask());
    currencyAmount = GetPlayerCurrencyAmount();
    UpdateCurrencyUI();
}

engine::Coroutine CurrencyWidget::EndCollectEffectTask() {
    co_await engine::WaitForSecondsRealtime(0.5);
    if (auto* pulse = collectEffect.Get(); pulse && pulse->gameObject()->activeSelf())
        pulse->gameObject()->SetActive(false);
    if (activeOnlyForCollect) gameObject()->SetActive(false);
}

engine::Coroutine CurrencyWidget::UpdateCurrencyWithCollectedTask(float maxDuration) {
    co_await DoUpdateCurrencyWithCollectedTask(maxDuration);
    EndCollectEffect();
}

engine::Coroutine CurrencyWidget::DoUpdateCurrencyWithCollectedTask(float maxDuration) {
    double elapsed = 0;
    // Read once: a balance that changes during the count is picked up by the snap at the end.
    const int real = GetPlayerCurrencyAmount();
    const int64_t difference = static_cast<int64_t>(real) - currencyAmount;
    // The divisor is at least 5, so it is never zero, and small differences finish early: 2
    // crossed in steps of 1 over 1 second waits 0.2 seconds per step and is done after about 0.4.
    const double stepWait = maxDuration / static_cast<double>(std::max<int64_t>(5, difference));
    while (currencyAmount < real && elapsed < maxDuration) {
        currencyAmount =
            static_cast<int>(std::min<int64_t>(static_cast<int64_t>(currencyAmount) + incrementAmount, real));
        double lastStep = engine::Time::GameTime();
        UpdateCurrencyUI();
        co_await engine::WaitForSeconds(stepWait);
        // Measures the time that really passed, since a wait can last longer than stepWait; the
        // loop may therefore run out of time before it reaches the real amount.
        elapsed += engine::Time::GameTime() - lastStep;
    }
    OnCurrencyUpdateFinished();
}

void CurrencyWidget::TryUpdateCurrencyUI(bool fromCallback) {
    if (fromCallback && !updateAutomatically) return;
    currencyAmount = GetPlayerCurrencyAmount();
    UpdateCurrencyUI();
}

void CurrencyWidget::ForceUpdateCurrencyUI(int amount) {
    currencyAmount = amount;
    UpdateCurrencyUI();
}

void CurrencyWidget::OnCostPaid(const CostData& cost) {
    // Without a cost in this currency the number is left alone, so a count-up in progress is not
    // cut off.
    if (GetCostCurrency(cost) <= 0) return;
    currencyAmount = GetPlayerCurrencyAmount();
    UpdateCurrencyUI();
}

void CurrencyWidget::UpdateCurrencyWithCollected(float maxDuration) {
    if (currencyAmount >= GetPlayerCurrencyAmount()) return;
    StartCollectEffect();
    StartCoroutine(UpdateCurrencyWithCollectedTask(maxDuration));
}

void CurrencyWidget::ActivateObjCanvasOverrideSorting(bool activate, int sortOrder) {
    if (auto* canvas = objCanvasOverrideSorting.Get()) {
        canvas->overrideSorting = activate;
        canvas->sortingOrder = activate ? sortOrder : 0;
    }
}
