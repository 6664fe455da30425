#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"

class EmptyDiceControllerWidget;

// The attack's screen: the swipe area that throws the die and the count of throws left, both shown
// while a throw may be made.
class ATMAttackScreen : public UIScreen {
public:
    engine::Ref<EmptyDiceControllerWidget> diceController;
    engine::Ref<engine::Text> rollsCounter;
    engine::Ref<engine::GameObject> rollsCounterHolder;
    engine::Ref<engine::Canvas> rollsCounterCanvasOverrideSorting;

    void OnRollReady();
    void OnRollStart();
    // Leaves the attack for the world; the session is dropped and nothing is reported.
    void OnCloseButton() override;
    void InitUI();
    void ActivateRollsCounterCanvasOverrideSorting(bool activate);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowDiceController(bool show);
    engine::Ref<engine::Component> subscribedManager_;
    bool leaving_ = false;
};
