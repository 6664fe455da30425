#include "game/ui/currencies_hud.h"

void CurrenciesHud::UpdateCurrencyWithCollected(float) {
    // The bar counts up through its currency counters, which it does not hold yet.
}
