#include "game/minigames/atm_cashout_redeem_popups.h"

#include "game/player/player_manager.h"

void ATMCashoutRedeemPopups::OnEnable() {
    didRedeem = false;
    if (auto* player = PlayerManager::Instance()) currentCashoutRewardData = player->cashoutRewardData;
}
