#include "game/gameplay/rolls_currency_widget.h"

#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

int RollsCurrencyWidget::GetPlayerCurrencyAmount() const {
    auto* player = PlayerManager::Instance();
    return player ? player->playerData.balance.rolls : 0;
}

void RollsCurrencyWidget::OnButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::InstantRolls, true, true);
}
