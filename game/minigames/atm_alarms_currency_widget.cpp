/*
 * Supplies the alarm balance that the counter shows, zero while there is no player manager, and
 * opens ATMSecurityPopup on a tap.
 */
#include "game/minigames/atm_alarms_currency_widget.h"

#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

int AtmAlarmsCurrencyWidget::GetPlayerCurrencyAmount() const {
    auto* player = PlayerManager::Instance();
    return player ? player->playerData.balance.atmAlarm : 0;
}

void AtmAlarmsCurrencyWidget::OnButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::ATMSecurityPopup, true);
}
