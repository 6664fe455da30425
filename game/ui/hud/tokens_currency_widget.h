#pragma once
#include "game/ui/hud/currency_widget.h"

// The tokens counter; a tap opens the rewards catalogue where the rewards section is offered.
class TokensCurrencyWidget : public CurrencyWidget {
public:
    int GetPlayerCurrencyAmount() const override;
    void OnButton();
};
