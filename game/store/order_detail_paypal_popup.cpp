#include "game/store/order_detail_paypal_popup.h"

#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

void OrderDetailPaypalPopup::OnEnable() {
    auto* ui = UIManager::Instance();
    auto* player = PlayerManager::Instance();
    if (ui && player && ui->orderDetailPaypalFromCollectFlow)
        currentCashoutRewardData = player->cashoutRewardData;
}
