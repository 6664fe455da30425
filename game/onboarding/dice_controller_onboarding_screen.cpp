/*
 * Runs the overlays that wait for one throw on the swipe controller of an ATM screen. Awake binds
 * the controller, OnEnable lifts it and blocks its input, AllowTap opens the input, and the press
 * comes back through OnRollInput as the overlay's tap. The attack overlays add dice, the rolls
 * counter and chosen ATM parts, which LightParts switches together. DropLifts undoes all this from
 * OnDisable and, for the attack overlays, also right after the press; lifted_ and partsLit_ turn a
 * repeated undo into nothing.
 */
#include "game/onboarding/dice_controller_onboarding_screen.h"

#include "game/gameplay/dice.h"
#include "game/homepage/varnel_attack_widget.h"
#include "game/minigames/atm_attack_minigame_manager.h"
#include "game/minigames/atm_attack_object.h"
#include "game/minigames/atm_screen.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/ui/ui_manager.h"

using UIScreenId = GlobalEnums::UIScreenId;

// ------------------------------------------------------------------ the base

void DiceControllerOnboardingScreen::Awake() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    // The attack screen decides when it exists, even without a controller of its own.
    if (auto* attack = ui->GetScreen(UIScreenId::ATMAttackMinigame)) {
        if (auto* attackScreen = dynamic_cast<ATMAttackScreen*>(attack)) diceController = attackScreen->diceController;
        return;
    }
    if (auto* cashout = dynamic_cast<ATMScreen*>(ui->GetScreen(UIScreenId::ATM)))
        diceController = cashout->diceController;
}

void DiceControllerOnboardingScreen::OnEnable() {
    OnboardingScreen::OnEnable();
    auto* controller = diceController.Get();
    if (!controller) return;
    controller->OnRollInput.Add(this, &DiceControllerOnboardingScreen::OnControllerPressed);
    subscribed_ = true;
    controller->ActivateCanvasOverrideSorting(true);
    controller->EnableInput(false);
    lifted_ = true;
}

void DiceControllerOnboardingScreen::OnDisable() {
    if (auto* controller = diceController.Get(); controller && subscribed_)
        controller->OnRollInput.Remove(this, &DiceControllerOnboardingScreen::OnControllerPressed);
    subscribed_ = false;
    DropLifts();
}

void DiceControllerOnboardingScreen::DropLifts() {
    if (!lifted_) return;
    // Cleared first, so the undo runs once per lift. Input goes back on even if AllowTap never
    // came, or an early hide would leave the controller dead.
    lifted_ = false;
    if (auto* controller = diceController.Get()) {
        controller->ActivateCanvasOverrideSorting(false);
        controller->EnableInput(true);
    }
}

void DiceControllerOnboardingScreen::AllowTap(bool allow) {
    allowTap = allow;
    if (!allow) return;
    if (auto* controller = diceController.Get()) controller->EnableInput(true);
}

void DiceControllerOnboardingScreen::OnRollInput() {
    if (auto* controller = diceController.Get()) controller->ActivateCanvasOverrideSorting(false);
    // Names the base version because OnTap is empty in this class.
    OnboardingScreen::OnTap();
}

// ------------------------------------------------------------------ the attack introduction

void AttackIntroOnboardingScreen::Awake() {
    DiceControllerOnboardingScreen::Awake();
    if (auto* ui = UIManager::Instance())
        atmAttackScreen = dynamic_cast<ATMAttackScreen*>(ui->GetScreen(UIScreenId::ATMAttackMinigame));
}

void AttackIntroOnboardingScreen::OnEnable() {
    DiceControllerOnboardingScreen::OnEnable();
    LightParts(true);
}

void AttackIntroOnboardingScreen::OnRollInput() {
    DiceControllerOnboardingScreen::OnRollInput();
    // The tap above may already have hidden the overlay and run DropLifts through OnDisable; the
    // flags then make this call do nothing.
    DropLifts();
}

void AttackIntroOnboardingScreen::DropLifts() {
    DiceControllerOnboardingScreen::DropLifts();
    LightParts(false);
}

void AttackIntroOnboardingScreen::OnDiceInstantiated(Dice* dice) {
    if (!enableOnboardingRenderingDice || !dice) return;
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->EnableOnboardingRendering(dice->gameObject(), true);
}

void AttackIntroOnboardingScreen::LightParts(bool on) {
    if (on == partsLit_) return;
    auto* onboarding = OnboardingManager::Instance();
    if (!onboarding) return;
    // Set only once the manager is known to exist, so a call without it changes nothing and can be
    // repeated.
    partsLit_ = on;
    // Dice that arrive after the overlay goes dark must not be put on the onboarding layer.
    if (!on) enableOnboardingRenderingDice = false;
    onboarding->EnableOnboardingCamera(on);
    auto* attack = ATMAttackMinigameManager::Instance();
    if (!attack) return;
    if (liftedParts.waitsForLateDice) {
        if (on && !subscribedDice_) {
            attack->OnDiceInstantiateCompletedAction.Add(this, &AttackIntroOnboardingScreen::OnDiceInstantiated);
            subscribedDice_ = true;
        } else if (!on && subscribedDice_) {
            attack->OnDiceInstantiateCompletedAction.Remove(this, &AttackIntroOnboardingScreen::OnDiceInstantiated);
            subscribedDice_ = false;
        }
    }
    // Roll2OnboardingStepScreen3 sets waitsForLateDice: with no dice yet, the flag goes up and
    // OnDiceInstantiated lights each one as it comes. With two dice already listed, both are lit
    // by the loop instead. Turning off always takes the loop, which also covers dice that came
    // late.
    if (on && attack->DiceList().empty()) {
        if (liftedParts.waitsForLateDice) enableOnboardingRenderingDice = true;
    } else {
        for (const auto& ref : attack->DiceList())
            if (auto* dice = ref.Get()) onboarding->EnableOnboardingRendering(dice->gameObject(), on);
    }
    if (auto* screen = atmAttackScreen.Get()) screen->ActivateRollsCounterCanvasOverrideSorting(on);
    if (auto* atm = attack->atmAttackObject()) {
        // Roll2OnboardingStepScreen5, built with {true, false, true, false}, lights the screen and
        // the varnel cash here but not the shield.
        if (liftedParts.screen)
            if (auto* part = atm->screenObject.Get()) onboarding->EnableOnboardingRendering(part->gameObject(), on);
        if (liftedParts.shield)
            if (auto* part = atm->shieldObject.Get()) onboarding->EnableOnboardingRendering(part->gameObject(), on);
        if (liftedParts.varnelCash)
            if (auto* part = atm->varnelWidget.Get()) onboarding->EnableOnboardingRendering(part->gameObject(), on);
    }
}
