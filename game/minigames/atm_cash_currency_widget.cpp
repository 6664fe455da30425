/*
 * Supplies the currency bar with the player's ATM cash in cents, or zero without a player, and
 * writes an amount with or without the dollar form as showCashSimbol says.
 */
#include "game/minigames/atm_cash_currency_widget.h"

#include "game/core/money_text.h"
#include "game/player/player_manager.h"

int AtmCashCurrencyWidget::GetPlayerCurrencyAmount() const {
    auto* player = PlayerManager::Instance();
    return player ? player->playerData.balance.atmCash : 0;
}

void AtmCashCurrencyWidget::SetCurrencyText(int amount) {
    auto* label = currencyText.Get();
    if (!label) return;
    label->SetText(showCashSimbol ? MoneyFormat::CentsAsDollars(amount) : MoneyFormat::CentsDecimal(amount));
}
