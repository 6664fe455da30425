#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/minigames/atm_winners_popup.h"
#include "game/ui/hud/currency_widget.h"
#include "game/ui/ui_popup.h"
#include "game/ui/ui_screen.h"
#include "game/ui/widgets/scroll_rect_infinite_pool.h"

class EmptyDiceControllerWidget;

// The cash-out's screen: the swipe area, shown while a throw may be made, and the ATM cash counter
// the tutorial shows.
class ATMScreen : public UIScreen {
public:
    engine::Ref<EmptyDiceControllerWidget> diceController;
    engine::Ref<CurrencyWidget> cashWidget;

    void OnRollReady() { ShowDiceController(true); }
    void OnRollDone() { ShowDiceController(false); }
    void OnRollStart() { ShowDiceController(false); }
    void ShowCashWidget(bool show);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowDiceController(bool show);
    engine::Ref<engine::Component> subscribedManager_;
};

// What the ATM is for; opened by the ATM counters of the currency bar.
class ATMPopup : public UIPopup {
public:
    engine::Ref<engine::Component> currencies;
    engine::Ref<engine::GameObject> infoPanel;

    void OnInfoButton();
    void OnPointerPressed() {}
    // A release anywhere on the popup folds the info panel away.
    void OnPointerReleased();

protected:
    void OnEnable() override;
};

