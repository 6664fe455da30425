#pragma once
#include <optional>

#include "game/minigames/cashout_records.h"
#include "game/ui/ui_popup.h"

// The PayPal payout of a prize. So far what the prize flows read of it: the prize it shows; the
// order details come with the order history.
class OrderDetailPaypalPopup : public UIPopup {
public:
    const std::optional<CashoutRewardData>& CurrentCashoutRewardData() const {
        return currentCashoutRewardData;
    }

protected:
    // Opened by a prize flow, it shows the flow's prize; otherwise it keeps the earlier one.
    void OnEnable() override;

private:
    std::optional<CashoutRewardData> currentCashoutRewardData;
};
