/*
 * Shows the player's roll balance with a meter for its free part, one of three texts for a balance
 * below, at or above the free-roll threshold, and the effects of rolls being collected. Awake
 * hooks handlers onto the localized texts, and these fill in the numbers each time a text is
 * localized, so a refresh means calling OnLocalize again. UpdateCurrencyUI redoes the whole
 * display, while Update only keeps the countdown text moving. The collect effects take one of two
 * paths, through the linked roll button or, without one, through the base CurrencyWidget.
 */
#include "game/gameplay/rolls_currency_widget.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/core/server_time.h"
#include "game/ui/text/text_placeholders.h"
#include "game/gameplay/roll_button.h"
#include "game/gameplay/roll_multiplier_widget.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {

// Switches the text's whole object on or off; a null text is skipped, so a widget may leave some
// of its texts unbound.
void Show(engine::Localize* text, bool show) {
    if (text) text->gameObject()->SetActive(show);
}

}  // namespace

void RollsCurrencyWidget::Awake() {
    if (auto* t = freeRollMeterText.Get()) t->onLocalize.Add(this, &RollsCurrencyWidget::OnUpdateFreeRollMeterText);
    if (auto* t = balanceLessText.Get()) t->onLocalize.Add(this, &RollsCurrencyWidget::OnUpdateBalanceLessText);
    if (auto* t = balanceMoreText.Get()) t->onLocalize.Add(this, &RollsCurrencyWidget::OnUpdateBalanceMoreText);
}

int RollsCurrencyWidget::GetPlayerCurrencyAmount() const {
    auto* player = PlayerManager::Instance();
    return player ? player->playerData.balance.rolls : 0;
}

void RollsCurrencyWidget::UpdateCurrencyUI() {
    CurrencyWidget::UpdateCurrencyUI();
    if (auto* t = freeRollMeterText.Get()) t->OnLocalize(true);
    // Stays 0 when there is no player, so the slider reads empty and the three balance texts keep
    // their last state. With a threshold of 50, 20 free rolls give 0.4, and 60 would be capped at
    // 1.
    float fill = 0;
    if (auto* player = PlayerManager::Instance()) {
        const int threshold = player->freeRollsMaximumThreshold;
        const int free = player->GetRollBalanceFree(currencyAmount);
        // A threshold of 0 has no free part to measure: the meter reads full.
        fill = threshold > 0 ? std::min(1.0f, static_cast<float>(free) / static_cast<float>(threshold)) : 1.0f;
        Show(balanceLessText.Get(), currencyAmount < threshold);
        Show(balanceEqualText.Get(), currencyAmount == threshold);
        auto* more = balanceMoreText.Get();
        // Read before Show changes it: a text that was already up gets no activation from Show, so
        // its overflow number is refreshed by hand below.
        const bool wasShown = more && more->gameObject()->activeSelf();
        Show(more, currencyAmount > threshold);
        if (more && wasShown && currencyAmount > threshold) more->OnLocalize(true);
    }
    if (auto* slider = freeRollSlider.Get()) slider->SetValue(fill);
    UpdateMultiplierUI();
}

void RollsCurrencyWidget::UpdateMultiplierUI() {
    auto* player = PlayerManager::Instance();
    if (!player || multiplierColorImages.empty()) return;
    // The counter always wears the first multiplier's colours.
    TintMultiplierImages(multiplierColorImages, player->GetSpecificRollMultiplierDarkColor(0),
                         player->GetSpecificRollMultiplierLightColor(0));
}

// A counter that sits on no roll button (a menu's bar) collects as every counter of the bar does.

void RollsCurrencyWidget::StartCollectEffect() {
    auto* button = rollButton.Get();
    if (!button) {
        CurrencyWidget::StartCollectEffect();
        return;
    }
    // A button that is already up and taking input is left alone; otherwise it is brought up
    // before the effect plays.
    if (!(button->isActiveAndEnabled() && button->inputEnabled)) button->ShowButton(true, false);
}

// The base effect plays only without a roll button, but the start event goes out on both paths.
void RollsCurrencyWidget::PlayCollectEffect() {
    if (!rollButton) CurrencyWidget::PlayCollectEffect();
    OnCollectStartEffect.Invoke();
}

// Ends the collect effect. Without a button the base task has to finish before the end event goes
// out; with one, a fixed half second of real time takes its place.
engine::Coroutine RollsCurrencyWidget::EndCollectEffectTask() {
    if (!rollButton) {
        co_await CurrencyWidget::EndCollectEffectTask();
        OnCollectEndEffect.Invoke();
        co_return;
    }
    co_await engine::WaitForSecondsRealtime(0.5);
    OnCollectEndEffect.Invoke();
    // The button is fetched again after the wait, since it may have been destroyed meanwhile. It
    // hears of the end last, after the end event's listeners.
    if (auto* button = rollButton.Get()) button->OnRollsCollectEffectEnded();
}

void RollsCurrencyWidget::OnUpdateFreeRollMeterText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    // An empty translation has no placeholders to fill, so it is left as it is.
    if (!player || translation.empty()) return;
    TextPlaceholders::Fill(translation, "{RL1}", std::to_string(player->GetRollBalanceFree(currencyAmount)));
    TextPlaceholders::Fill(translation, "{RL2}", std::to_string(player->freeRollsMaximumThreshold));
}

void RollsCurrencyWidget::OnUpdateBalanceLessText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    if (!player || translation.empty()) return;
    TextPlaceholders::Fill(translation, "{RL}", std::to_string(player->freeRollsAmount));
    // Never below zero: with the refill due at 1000 and the clock at 1010 the countdown shows 0
    // seconds, not -10, until a new balance brings a later refill time.
    const int64_t wait = std::max<int64_t>(0, player->playerData.balance.refillTime - ServerTime::Current());
    TextPlaceholders::Fill(translation, "{RL_TIME}", ServerTime::GetTimeAsString(wait));
}

void RollsCurrencyWidget::OnUpdateBalanceMoreText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    if (!player || translation.empty()) return;
    TextPlaceholders::Fill(translation, "{RL}", std::to_string(player->GetRollBalanceFreeOverflow(currencyAmount)));
}

void RollsCurrencyWidget::Update() {
    // The countdown advances once a frame.
    if (auto* t = balanceLessText.Get(); t && t->gameObject()->activeInHierarchy()) t->OnLocalize(true);
}

void RollsCurrencyWidget::OnButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::InstantRolls, true, true);
}
