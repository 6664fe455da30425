#pragma once
#include "game/ui/hud/currency_widget.h"

// The rolls counter of the currency bar. So far the roll balance it shows and its tap; the
// free-roll meter, its texts and the multiplier colours come with the roll loop.
class RollsCurrencyWidget : public CurrencyWidget {
public:
    int GetPlayerCurrencyAmount() const override;
    // Opens the instant-rolls screen over the current one.
    void OnButton();
};
