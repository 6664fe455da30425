#pragma once
#include "game/ui/generic_popup.h"

// What the purchase-successful popup shows and flies into the currency bar: the rolls bought.
struct PurchaseSuccessProperties : ISpecificPopupProperties {
    explicit PurchaseSuccessProperties(int rolls) : purchasedRollsAmount(rolls) {}
    int purchasedRollsAmount = 0;
};
