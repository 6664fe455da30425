#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class CurrenciesHud;

// Base of every screen's top bar; the screen's currency bar is reached through it.
class HudBase : public engine::Component {
public:
    // The screen's currency bar; may be absent.
    engine::Ref<CurrenciesHud> currenciesHud;
};
