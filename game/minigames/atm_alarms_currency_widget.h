#pragma once
#include "game/ui/hud/currency_widget.h"

// The alarms counter of the currency bar; a tap opens the security list of the attacks suffered.
class AtmAlarmsCurrencyWidget : public CurrencyWidget {
public:
    int GetPlayerCurrencyAmount() const override;
    void OnButton();
};
