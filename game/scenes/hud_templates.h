#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "game/core/global_enums.h"
#include "game/ui/hud/currencies_hud.h"
#include "game/ui/hud/currency_widget.h"

class MenusHud;
class UIManager;
class UIScreen;

// The currency bar and the fly-to-bar effects as a phone project keeps them in its assets: the
// counters' looks and values, the icons, speeds, staggers, bursts and spawn animations.
namespace HudTemplates {

// One counter of a bar: its look and the currency it shows.
struct CounterLook {
    GlobalEnums::CurrencyType currency = GlobalEnums::CurrencyType::NONE;
    std::string caption;  // the currency's name ("Tokens")
    engine::Color iconColor = engine::Color::White();
    std::string one;  // the name of one ("Token")
};

// The looks of the known currencies (tokens gold, rolls white, ...), named from the English table
// ("TXT_CURRENCY_TOKENS", and "TXT_CURRENCY_TOKENS_ONE" for one token) where it names them.
CounterLook LookOf(GlobalEnums::CurrencyType currency);

// A currency bar across the top of parent with one counter per currency, left to right. The
// counters are the currencies' own kinds where the game has one (tokens, rolls), else the base.
CurrenciesHud* BuildCurrencyBar(engine::GameObject& parent,
                                const std::vector<GlobalEnums::CurrencyType>& currencies);
// The object of a new counter in a bar, at a horizontal offset from the bar's centre.
engine::GameObject* NewCounterObject(CurrenciesHud& bar, const CounterLook& look, float x);
// Gives a counter its panel, button, icon (where the icons land), caption, amount and pulse, and
// adds it to the bar.
void DressCounter(CurrenciesHud& bar, CurrencyWidget& counter, const CounterLook& look);
// A counter of kind T (its tap bound to T's OnButton when it has one).
template <class T>
T* AddCounter(CurrenciesHud& bar, const CounterLook& look, float x) {
    engine::GameObject* go = NewCounterObject(bar, look, x);
    auto* counter = go->AddComponent<T>();
    DressCounter(bar, *counter, look);
    if constexpr (requires { counter->OnButton(); })
        if (auto* button = counter->button.Get()) button->AddListener([counter] { counter->OnButton(); });
    return counter;
}

// The top bar of a menu screen: a currency bar with these counters, and a back button that closes
// the screen; it becomes the screen's HUD.
MenusHud* BuildMenusHud(UIScreen& screen, const std::vector<GlobalEnums::CurrencyType>& currencies);

// One flying icon of the given colour.
engine::ObjectTemplate FloatingIconTemplate(engine::Color color);
// A group effect (or, centreFirst, a centre-first one) with its icons, burst, amount label and a
// spawn animation that lets the icons go; it draws above the screens.
// caption names it for a reader of the screen ("Tokens collected").
engine::ObjectTemplate CollectEffectTemplate(const std::string& name, const std::string& caption,
                                             engine::Color iconColor, bool centreFirst = false);
// The UI manager's collect templates and currency icons.
void ConfigureCollectAnims(UIManager& ui);

}  // namespace HudTemplates
