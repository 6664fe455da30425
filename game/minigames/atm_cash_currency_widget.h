#pragma once
#include "game/ui/hud/currency_widget.h"

// The ATM cash counter of the currency bar: the balance's cents as dollars.
class AtmCashCurrencyWidget : public CurrencyWidget {
public:
    bool showCashSimbol = true;

    int GetPlayerCurrencyAmount() const override;
    void SetCurrencyText(int amount) override;
};
