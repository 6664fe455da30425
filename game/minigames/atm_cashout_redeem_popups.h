#pragma once
#include <optional>

#include "game/minigames/cashout_records.h"
#include "game/ui/generic_popup.h"

// Where a prize paid in money or as a gift card is redeemed. So far what the prize flows read of
// it: the prize it was opened for and whether the player redeemed it; the address panels and the
// claims come with the cash-out game.
class ATMCashoutRedeemPopups : public GenericPopup {
public:
    const std::optional<CashoutRewardData>& CurrentCashoutRewardData() const {
        return currentCashoutRewardData;
    }
    bool didRedeem = false;
    std::optional<CashoutRewardData> currentCashoutRewardData;

protected:
    // Each show takes the prize the player manager holds.
    void OnEnable() override;
};
