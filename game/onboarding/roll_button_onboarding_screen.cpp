/*
 * Drives the overlays that ask for one throw: the roll button is raised above the dim, its input
 * is held back until AllowTap(true), and a press on it becomes the overlay's tap. Showing and
 * hiding are paired through DropLifts, which is virtual, so the base OnDisable also puts back what
 * the guided overlay added. The listeners that count valid and invalid throws are separate from
 * this: they outlive the hide and stay until RemoveListeners or destruction.
 */
#include "game/onboarding/roll_button_onboarding_screen.h"

#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_overlays.h"
#include "game/onboarding/onboarding_step.h"
#include "game/player/player_manager.h"

// ------------------------------------------------------------------ the base

void RollButtonOnboardingScreen::Awake() {
    GetRollButton();
}

void RollButtonOnboardingScreen::GetRollButton() {
    rollButton = OnboardingOverlays::GameplayRollButton();
}

// The button is set up before the base OnEnable, so if that call already allows taps, the input it
// turns on is not blocked again.
void RollButtonOnboardingScreen::OnEnable() {
    if (auto* button = rollButton.Get()) {
        button->OnRollInput.Add(this, &RollButtonOnboardingScreen::OnButtonPressed);
        subscribed_ = true;
        button->ActivateCanvasOverrideSorting(true);
        button->EnableRollInput(false);
        lifted_ = true;
    }
    OnboardingScreen::OnEnable();
}

void RollButtonOnboardingScreen::OnDisable() {
    if (auto* button = rollButton.Get(); button && subscribed_)
        button->OnRollInput.Remove(this, &RollButtonOnboardingScreen::OnButtonPressed);
    subscribed_ = false;
    DropLifts();
}

void RollButtonOnboardingScreen::OnDestroy() {
    RemoveListeners();
}

void RollButtonOnboardingScreen::DropLifts() {
    if (!lifted_) return;
    lifted_ = false;
    if (auto* button = rollButton.Get()) {
        button->ActivateCanvasOverrideSorting(false);
        // Hidden before the intro allowed input: the button must take throws again.
        button->EnableRollInput(true);
    }
}

void RollButtonOnboardingScreen::AllowTap(bool allow) {
    allowTap = allow;
    if (!allow) return;
    if (auto* button = rollButton.Get()) button->EnableRollInput(true);
}

void RollButtonOnboardingScreen::OnRollInput() {
    if (auto* button = rollButton.Get()) button->ActivateCanvasOverrideSorting(false);
    // The base tap, not the overridden slot, which ignores taps on the dim.
    OnboardingScreen::OnTap();
}

void RollButtonOnboardingScreen::AddListeners() {
    auto* button = rollButton.Get();
    // A second call must not overwrite the tokens, or the first pair of listeners could no longer
    // be removed.
    if (!button || HasListeners()) return;
    engine::Ref<RollButtonOnboardingScreen> self(this);
    failureToken_ = button->OnInvalidRoll.AddListener([self] {
        if (auto* screen = self.Get()) screen->TrackFailure();
    });
    successToken_ = button->OnValidRoll.AddListener([self] {
        if (auto* screen = self.Get()) screen->TrackSuccess();
    });
}

void RollButtonOnboardingScreen::RemoveListeners() {
    if (auto* button = rollButton.Get()) {
        if (failureToken_) button->OnInvalidRoll.RemoveListener(failureToken_);
        if (successToken_) button->OnValidRoll.RemoveListener(successToken_);
    }
    failureToken_ = successToken_ = 0;
}

// ------------------------------------------------------------------ the guided throws

void GuidedRollOnboardingScreen::OnEnable() {
    RollButtonOnboardingScreen::OnEnable();
    if (auto* button = rollButton.Get()) {
        button->ShowOnboardingPressDragAnim(true);
        attemptCount = 1;
    }
    LightBoard(true);
}

void GuidedRollOnboardingScreen::OnRollInput() {
    RollButtonOnboardingScreen::OnRollInput();
    // The tap above may already have hidden the overlay and run this through OnDisable; the
    // lifted_ and boardLit_ flags make the second pass do nothing.
    DropLifts();
}

void GuidedRollOnboardingScreen::DropLifts() {
    // Read first, because the base DropLifts clears the flag.
    const bool wasLifted = Lifted();
    RollButtonOnboardingScreen::DropLifts();
    LightBoard(false);
    if (wasLifted)
        if (auto* button = rollButton.Get()) button->ShowOnboardingPressDragAnim(false);
}

void GuidedRollOnboardingScreen::LightBoard(bool on) {
    if (on == boardLit_) return;
    auto* onboarding = OnboardingManager::Instance();
    // Without the manager boardLit_ keeps its old value, so a later call can still make the
    // switch.
    if (!onboarding) return;
    boardLit_ = on;
    onboarding->EnableOnboardingCamera(on);
    OnboardingOverlays::LiftBoardObjects(on);
}

void GuidedRollOnboardingScreen::Track(const char* status) {
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent(analyticsEvent,
                           PropertyTable{{"Attempt", int64_t{attemptCount}}, {"Status", std::string(status)}});
    // Two misses and a hit are reported as attempts 1, 2 and 3; the count also moves on when there
    // is no player to report it.
    ++attemptCount;
}
