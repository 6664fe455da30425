/*
 * Reads the tokens balance for the counter, or 0 without a player manager, and opens the rewards
 * screen on a tap only if the remote config offers that section.
 */
#include "game/ui/hud/tokens_currency_widget.h"

#include "game/player/player_manager.h"
#include "game/services/remote_config.h"
#include "game/ui/ui_manager.h"

int TokensCurrencyWidget::GetPlayerCurrencyAmount() const {
    auto* player = PlayerManager::Instance();
    return player ? player->playerData.balance.tokens : 0;
}

void TokensCurrencyWidget::OnButton() {
    if (!RemoteConfig::IsRewardsSectionAvailable()) return;
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::Rewards, true, false);
}
