/*
 * Builds the overlay objects for the revenge and cash-out tutorial steps and adds both steps to
 * the tutorial manager's table. Each template pairs a name with a builder that receives the root
 * later: a shared helper lays down the dim, bubble, intro and screen component, then the builder
 * adds the extra parts a screen needs and stores their pointers in it. The steps hold the
 * templates, so filling the table creates no overlay. Afterwards control reaches a screen through
 * its own methods, called by the intro or by a button.
 */
#include "game/scenes/onboarding_minigame_templates.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/onboarding/atm_cashout_onboarding_step.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/revenge_opportunity_onboarding_step.h"
#include "game/scenes/view_blocks.h"

namespace OnboardingMinigameTemplates {

using engine::GameObject;
using namespace GameScenes::Views;

namespace {

// The dim, the bubble with its text, and the intro that shows the bubble and allows the tap. The
// root stays inactive so that the step is its parent before it first shows.
template <class Screen>
Screen* Overlay(GameObject& root, const std::string& bubbleText, bool dimTakesTouches = true) {
    Stretch(root);
    auto* dim = root.AddComponent<engine::Image>();
    dim->SetColor({0, 0, 0, 0.55f});
    // A dim under a lifted swipe area must let the swipe through.
    dim->raycastTarget = dimTakesTouches;
    auto* clip = root.AddComponent<TimedAnimation>();
    auto* screen = root.AddComponent<Screen>();
    auto* bubble = Box("Bubble", &root, {900, 220}, {0, 300});
    bubble->AddComponent<engine::Image>()->SetColor(kPanel);
    Label(bubble, "Text", bubbleText, 44);
    screen->bubble = bubble;
    engine::Ref<Screen> self = screen;
    // The intro starts when the screen runs its shown actions, and taps are allowed from the
    // clip's callback, 0.5 seconds later. The callback goes through a handle and checks it because
    // the screen may be gone by the time the clip ends.
    screen->onShownActions.push_back([clip, self] {
        clip->Play(kIntroSeconds, [self] {
            if (auto* s = self.Get()) {
                s->ShowBubble();
                s->AllowTap(true);
            }
        });
    });
    root.SetActive(false);
    return screen;
}

template <class Screen>
void TapToContinue(GameObject& root, Screen* screen) {
    // The listener keeps a raw screen pointer, which relies on the button being a child of the
    // root that carries the screen. Keep the two under one root.
    ButtonWithLabel(&root, "Continue", "Continue", {420, 130}, {0, -300})->AddListener([screen] { screen->OnTap(); });
}

}  // namespace

engine::ObjectTemplate RevengeOfferTemplate() {
    return {"RevengeOpportunityOnboadingStepScreen1", [](GameObject& root) {
                auto* screen = Overlay<RevengeOpportunityOnboadingStepScreen1>(
                    root, "This player raided your ATM. Take your revenge!");
                auto* icon = Box("PlayerIcon", &root, {240, 240}, {0, 20})->AddComponent<engine::Image>();
                screen->playerIcon = icon;
                // The name starts blank and the icon without a picture; the screen receives both
                // pointers so that the raider's details can be filled in. The button calls
                // OnRevengeButton instead of OnTap, which is why this overlay has no Continue
                // button.
                screen->playerNameText = Label(Box("PlayerName", &root, {800, 90}, {0, -160}), "Text", "", 48);
                ButtonWithLabel(&root, "Revenge", "Revenge", {420, 130}, {0, -320})->AddListener([screen] {
                    screen->OnRevengeButton();
                });
            }};
}

engine::ObjectTemplate AlarmTipTemplate() {
    return {"RevengeOpportunityOnboadingStepScreen2", [](GameObject& root) {
                auto* screen = Overlay<RevengeOpportunityOnboadingStepScreen2>(
                    root, "You set off the alarm! The ATM's owner knows it was you.");
                TapToContinue(root, screen);
            }};
}

engine::ObjectTemplate EnergyTipTemplate() {
    return {"RevengeOpportunityOnboadingStepScreen3", [](GameObject& root) {
                auto* screen = Overlay<RevengeOpportunityOnboadingStepScreen3>(
                    root, "Fill your ATM's energy to cash out the cash it holds.");
                TapToContinue(root, screen);
            }};
}

engine::ObjectTemplate CashoutPrizeTableTemplate() {
    return {"ATMCashoutOnboardingStepScreen1", [](GameObject& root) {
                auto* screen = Overlay<ATMCashoutOnboardingStepScreen1>(
                    root, "Your ATM is full! Hit it to cash out one of these prizes.");
                screen->cashoutValueText = Label(Box("CashoutValue", &root, {800, 100}, {0, 60}), "Text", "", 56, kButton);
                TapToContinue(root, screen);
            }};
}

engine::ObjectTemplate CashoutGuidedThrowTemplate() {
    return {"ATMCashoutOnboardingStepScreen2", [](GameObject& root) {
                // Passing false keeps the dim from catching the swipe. No button is added either,
                // so this overlay can't be closed by a Continue tap as its two neighbours can.
                Overlay<ATMCashoutOnboardingStepScreen2>(root, "Swipe up to throw the die at the ATM!", false);
            }};
}

engine::ObjectTemplate CashoutTokensTipTemplate() {
    return {"ATMCashoutOnboardingStepScreen3", [](GameObject& root) {
                auto* screen = Overlay<ATMCashoutOnboardingStepScreen3>(
                    root, "These are your tokens. Redeem them for real rewards!");
                screen->tokensText = Label(Box("Tokens", &root, {800, 100}, {0, 60}), "Text", "", 56, kButton);
                TapToContinue(root, screen);
            }};
}

void ConfigureSteps(OnboardingManager& onboarding) {
    auto revenge = std::make_shared<RevengeOpportunityOnboardingStep>();
    // The step's fields count from 0 while the screen classes count from 1, so screen0Template
    // takes Screen1, screen1Template takes Screen2 and screen2Template takes Screen3. The cash-out
    // step below uses matching numbers.
    revenge->screen0Template = RevengeOfferTemplate();
    revenge->screen1Template = AlarmTipTemplate();
    revenge->screen2Template = EnergyTipTemplate();
    auto cashout = std::make_shared<ATMCashoutOnboardingStep>();
    cashout->screen1Template = CashoutPrizeTableTemplate();
    cashout->screen2Template = CashoutGuidedThrowTemplate();
    cashout->screen3Template = CashoutTokensTipTemplate();
    // Rows are appended, so whatever the table already holds stays in front. A second call would
    // add both ids again.
    onboarding.stepsData.push_back({GlobalEnums::OnboardingStepId::REVENGE_OPPORTUNITY_STEP, revenge});
    onboarding.stepsData.push_back({GlobalEnums::OnboardingStepId::CASHOUT_MINIGAME_STEP, cashout});
}

}  // namespace OnboardingMinigameTemplates
