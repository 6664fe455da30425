#pragma once
#include "engine/core/object.h"
#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/atm_attack_screen.h"
#include "game/onboarding/onboarding_screen.h"

class Dice;

// Base of the overlays whose task is one throw in an ATM minigame with the screen's swipe controller.
// The controller is lifted above the dim and takes no input until the intro allows it; the first
// press on it is the overlay's tap. Hidden before its intro ended (a scene change, a forced hide),
// it puts the controller back and turns its input on again.
class DiceControllerOnboardingScreen : public OnboardingScreen {
public:
    // The swipe controller of the attack screen, else of the cash-out screen; bound at creation.
    engine::Ref<EmptyDiceControllerWidget> diceController;

    // A tap on the dim never answers the overlay: only a press on the controller does.
    void OnTap() override {}
    void AllowTap(bool allow) override;
    virtual void OnRollInput();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void DropLifts();
    bool Lifted() const { return lifted_; }

private:
    void OnControllerPressed() { OnRollInput(); }

    bool lifted_ = false;
    bool subscribed_ = false;
};

// The attack introduction's overlays: the attack's dice, the throws-left counter and the ATM parts
// the screen names, lit through the dim while the overlay waits for the swipe.
class AttackIntroOnboardingScreen : public DiceControllerOnboardingScreen {
public:
    struct LiftedParts {
        bool screen = false;
        bool shield = false;
        bool varnelCash = false;
        // Dice still being created when the overlay shows are lit as they arrive.
        bool waitsForLateDice = false;
    };

    explicit AttackIntroOnboardingScreen(LiftedParts parts) : liftedParts(parts) {}

    const LiftedParts liftedParts;
    engine::Ref<ATMAttackScreen> atmAttackScreen;
    bool enableOnboardingRenderingDice = false;

    void OnRollInput() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void DropLifts() override;

private:
    void OnDiceInstantiated(Dice* dice);
    void LightParts(bool on);
    bool partsLit_ = false;
    bool subscribedDice_ = false;
};

class Roll2OnboardingStepScreen3 : public AttackIntroOnboardingScreen {
public:
    Roll2OnboardingStepScreen3() : AttackIntroOnboardingScreen({true, false, false, true}) {}
};

class Roll2OnboardingStepScreen4 : public AttackIntroOnboardingScreen {
public:
    Roll2OnboardingStepScreen4() : AttackIntroOnboardingScreen({false, true, false, false}) {}
};

class Roll2OnboardingStepScreen5 : public AttackIntroOnboardingScreen {
public:
    Roll2OnboardingStepScreen5() : AttackIntroOnboardingScreen({true, false, true, false}) {}
};
