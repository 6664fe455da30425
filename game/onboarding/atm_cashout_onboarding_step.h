#pragma once
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/text.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

class Dice;
class EmptyDiceControllerWidget;

// The first ATM cash-out: the prize table with the dice hidden, one throw aimed at the ATM, and back
// on the board a tip about the tokens won, which ends the step. Between the throw and the tip the
// world's rebuild may show the tutorial's interstitial.
class ATMCashoutOnboardingStep : public OnboardingStep {
public:
    ATMCashoutOnboardingStep() : OnboardingStep("ATMCashoutOnboardingStep") {}

    engine::ObjectTemplate screen1Template;
    engine::ObjectTemplate screen2Template;
    engine::ObjectTemplate screen3Template;
    engine::Ref<OnboardingScreen> screen1;
    engine::Ref<OnboardingScreen> screen2;
    engine::Ref<OnboardingScreen> screen3;
    // The guided throw was made and the tokens tip is still due.
    bool showInterstitial = false;

    void OnStart() override;
    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& tapped) override;
    bool CanShowInterstitial() override;

    // The cash-out screen's swipe area, whose direction restriction aims the throw; none without it.
    static EmptyDiceControllerWidget* diceController();
};

// The prize table: the dice hidden (also those still being made), the ATM cash shown and lifted.
class ATMCashoutOnboardingStepScreen1 : public OnboardingScreen {
public:
    engine::Ref<engine::Text> cashoutValueText;

    void OnTap() override;
    void OnDiceInstantiated(Dice* dice);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Present(bool present);
    bool presented_ = false;
    engine::Ref<engine::Component> subscribedManager_;
};

// The guided throw: the swipe area, the dice and the ATM above the dim; the first press on the swipe
// area is the overlay's tap.
class ATMCashoutOnboardingStepScreen2 : public OnboardingScreen {
public:
    // The swipe area of the minigame's screen, bound when the overlay is made.
    engine::Ref<EmptyDiceControllerWidget> diceController;
    // Dice made from now on go onto the tutorial layer.
    bool enableOnboardingRenderingDice = false;

    // A tap on the overlay itself never answers it.
    void OnTap() override {}
    void AllowTap(bool allow) override;
    void OnRollInput();
    void OnDiceInstantiateCompletedAction(Dice* dice);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Lift(bool lift);
    bool lifted_ = false;
    engine::Ref<EmptyDiceControllerWidget> subscribedController_;
    engine::Ref<engine::Component> subscribedManager_;
};

// The tokens the cash-out won, back on the board.
class ATMCashoutOnboardingStepScreen3 : public OnboardingScreen {
public:
    engine::Ref<engine::Text> tokensText;

protected:
    void OnEnable() override;
};
