#pragma once
#include "engine/core/component.h"

// A screen's currency bar: the counters of the player's currencies.
class CurrenciesHud : public engine::Component {
public:
    // Every counter whose shown amount is below the player's amount counts up to it within
    // maxDuration seconds.
    virtual void UpdateCurrencyWithCollected(float maxDuration);
};
