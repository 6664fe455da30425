/*
 * Passes balance events and collect calls on to the currency counters. OnEnable and OnDisable bind
 * and unbind the player manager's events, which end in UpdateUI or OnCostPaid. Calls for a single
 * currency go through GetCurrencyWidget and have no effect, or give null, when no counter has that
 * type. Empty references in currencyWidgets are skipped.
 */
#include "game/ui/hud/currencies_hud.h"

#include "game/player/player_manager.h"

CurrencyWidget* CurrenciesHud::GetCurrencyWidget(CurrencyType type) const {
    for (const auto& ref : currencyWidgets)
        if (auto* widget = ref.Get(); widget && widget->currencyType == type) return widget;
    return nullptr;
}

void CurrenciesHud::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        // This event counts as a callback refresh, which counters with updateAutomatically off
        // ignore; the two completion events below refresh those counters as well.
        player->OnUpdatePlayerInventory.Add(this, &CurrenciesHud::UpdateUIFromCallback);
        player->OnCostPaid.Add(this, &CurrenciesHud::OnCostPaid);
        player->OnGetGameDataComplete.Add(this, &CurrenciesHud::ForceUpdateUI);
        player->OnGetBalanceComplete.Add(this, &CurrenciesHud::ForceUpdateUI);
    }
    // Events raised while the bar was disabled were not heard, so the numbers are read afresh
    // here.
    UpdateUI(false);
}

void CurrenciesHud::OnDisable() {
    if (auto* player = PlayerManager::Instance()) {
        // Each Remove names the same method as its Add in OnEnable; a new subscription needs both.
        player->OnUpdatePlayerInventory.Remove(this, &CurrenciesHud::UpdateUIFromCallback);
        player->OnCostPaid.Remove(this, &CurrenciesHud::OnCostPaid);
        player->OnGetGameDataComplete.Remove(this, &CurrenciesHud::ForceUpdateUI);
        player->OnGetBalanceComplete.Remove(this, &CurrenciesHud::ForceUpdateUI);
    }
}

void CurrenciesHud::UpdateUI(bool fromCallback) {
    for (const auto& ref : currencyWidgets)
        if (auto* widget = ref.Get()) widget->TryUpdateCurrencyUI(fromCallback);
}

void CurrenciesHud::ForceUpdateCurrencyText(CurrencyType type, int amount) {
    if (auto* widget = GetCurrencyWidget(type)) widget->ForceUpdateCurrencyUI(amount);
}

void CurrenciesHud::ShowAmountBeforeReward(CurrencyType type, int reward) {
    auto* widget = GetCurrencyWidget(type);
    // With a balance of 120 and a reward of 20 the counter shows 100. A reward of 0 or less
    // changes nothing.
    if (widget && reward > 0) widget->ForceUpdateCurrencyUI(widget->GetPlayerCurrencyAmount() - reward);
}

engine::Transform* CurrenciesHud::GetTargetTransform(CurrencyType type) const {
    auto* widget = GetCurrencyWidget(type);
    return widget ? widget->GetTargetTransform() : nullptr;
}

void CurrenciesHud::StartCollectEffect(CurrencyType type) {
    if (auto* widget = GetCurrencyWidget(type)) widget->StartCollectEffect();
}

void CurrenciesHud::PlayCollectEffect(CurrencyType type) {
    if (auto* widget = GetCurrencyWidget(type)) widget->PlayCollectEffect();
}

void CurrenciesHud::EndCollectEffect(CurrencyType type) {
    if (auto* widget = GetCurrencyWidget(type)) widget->EndCollectEffect();
}

void CurrenciesHud::ActivateObjCanvasOverrideSorting(CurrencyType type, bool activate, int sortOrder) {
    if (auto* widget = GetCurrencyWidget(type)) widget->ActivateObjCanvasOverrideSorting(activate, sortOrder);
}

void CurrenciesHud::OnCostPaid(const CostData& cost) {
    // The cost goes to every counter; each one checks for itself whether its currency is part of
    // it.
    for (const auto& ref : currencyWidgets)
        if (auto* widget = ref.Get()) widget->OnCostPaid(cost);
}

void CurrenciesHud::UpdateCurrencyWithCollected(float maxDuration) {
    for (const auto& ref : currencyWidgets)
        if (auto* widget = ref.Get()) widget->UpdateCurrencyWithCollected(maxDuration);
}
