/*
 * Reads the ATM energy from the player's balance and fills the slider to the share the player
 * manager works out from currencyAmount; with no player the amount is 0 and the slider stays as it
 * was.
 */
#include "game/minigames/atm_energy_currency_widget.h"

#include "game/player/player_manager.h"

int AtmEnergyCurrencyWidget::GetPlayerCurrencyAmount() const {
    auto* player = PlayerManager::Instance();
    return player ? player->playerData.balance.atmEnergy : 0;
}

void AtmEnergyCurrencyWidget::UpdateCurrencyUI() {
    auto* slider = progressSlider.Get();
    auto* player = PlayerManager::Instance();
    if (slider && player) slider->SetValue(player->GetPlayerCurrencyCashAmountPercent(currencyAmount));
}

void AtmEnergyCurrencyWidget::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* canvas = canvasOverrideSorting.Get()) canvas->overrideSorting = activate;
}
