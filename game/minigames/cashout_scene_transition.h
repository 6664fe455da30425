#pragma once
#include "game/ui/hud/currency_widget.h"
#include "game/ui/scene_transition.h"

// The overlay of the passage into the cash-out: it shows the ATM cash the player is about to take.
class CashoutSceneTransition : public SceneTransition {
public:
    engine::Ref<CurrencyWidget> cashWidget;

    void UpdateUI();

protected:
    void OnEnable() override { UpdateUI(); }
};
