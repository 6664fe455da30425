/*
 * Runs a roll step in two overlays: RollReady makes the guided throw, the roll-win screen's reward
 * event makes the tip, and the tap on the tip ends the step. CheckUpdateStep returns true only
 * when it made an overlay, while OnScreenTap finds out which one was tapped by comparing
 * addresses. The Family values carry the differences between the two steps, and the tip overlay
 * raises and lowers its reward tile through one guarded Lift.
 */
#include "game/onboarding/roll_onboarding_steps.h"

#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/onboarding/onboarding_overlays.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

using EventType = GlobalEnums::OnboardingEventType;

// ------------------------------------------------------------------ the roll-win tip

void RollWinTipOnboardingScreen::Awake() {
    if (auto* ui = UIManager::Instance())
        winScreen = dynamic_cast<GameplayRollWinScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::GameplayRollWin));
}

void RollWinTipOnboardingScreen::OnEnable() {
    OnboardingScreen::OnEnable();
    Lift(true);
}

void RollWinTipOnboardingScreen::OnDisable() {
    Lift(false);
}

void RollWinTipOnboardingScreen::OnTap() {
    OnboardingScreen::OnTap();
    // The base tap may already have hidden the overlay and lowered the tile; Lift then sees no
    // change. A tap that is not yet allowed leaves the tile raised.
    if (allowTap) Lift(false);
}

void RollWinTipOnboardingScreen::Lift(bool on) {
    auto* screen = winScreen.Get();
    if (!screen || on == lifted_) return;
    lifted_ = on;
    if (liftsTitle) screen->ActivateTitleCanvasOverrideSorting(on, 1);
    screen->ActivateCurrencyCanvasOverrideSorting(liftedTile, on, 1);
}

// ------------------------------------------------------------------ the step

void GuidedRollTipOnboardingStep::OnStart() {
    DebugLogs::Log("[Onboarding] " + name + ".OnStart()");
}

void GuidedRollTipOnboardingStep::OnEnd() {
    // The attempts of this step's throw are not counted for whatever comes next.
    RemoveThrowListeners();
}

bool GuidedRollTipOnboardingStep::CheckUpdateStep(EventType eventType) {
    auto* gameplay = GameplayManager::Instance();
    switch (eventType) {
        case EventType::GameplayManagerSetState: {
            if (!gameplay || gameplay->state() != GameplayState::RollReady) return false;
            // Comes before the screen1 test, so the restriction is set at each RollReady, also
            // when the overlay exists already.
            OnboardingOverlays::RestrictRollButtonToBoard();
            if (screen1) return false;
            auto* made = OnboardingOverlays::Make(screen1Template, shared_from_this());
            if (!made) return false;
            screen1 = made;
            if (auto* guided = dynamic_cast<RollButtonOnboardingScreen*>(made)) guided->AddListeners();
            return true;
        }
        case EventType::GameplayManagerOnStartRolling:
            if (gameplay)
                if (auto* button = OnboardingOverlays::GameplayRollButton()) button->RestrictInputDirection({});
            return false;
        case EventType::GameplayRollWinScreenAfterShowRewards: {
            // The first step shows the tip even without screen1; the third sets
            // tipNeedsGuidedThrow and waits until its guided overlay exists.
            if (screen2 || (family_.tipNeedsGuidedThrow && !screen1)) return false;
            auto* made = OnboardingOverlays::Make(screen2Template, shared_from_this());
            if (!made) return false;
            screen2 = made;
            return true;
        }
        default:
            return false;
    }
}

void GuidedRollTipOnboardingStep::OnScreenTap(OnboardingScreen& screen) {
    auto* onboarding = OnboardingManager::Instance();
    if (&screen == screen1.Get()) {
        LogTap(" Step1");
        OnboardingOverlays::Hide(screen1);
        if (onboarding) onboarding->OnStepDone();
    } else if (&screen == screen2.Get()) {
        if (family_.removeListenersFirst) RemoveThrowListeners();
        LogTap(" Step2");
        OnboardingOverlays::Hide(screen2);
        // In either order the listeners are gone before OnStepEnd; the repeated call in OnEnd then
        // finds nothing to remove.
        if (!family_.removeListenersFirst) RemoveThrowListeners();
        if (onboarding) {
            if (auto* player = PlayerManager::Instance())
                player->TrackEvent("Onboarding Tip Tap", PropertyTable{{"Source", std::string(family_.tipSource)}});
            onboarding->OnStepEnd(this);
        }
    }
}

void GuidedRollTipOnboardingStep::RemoveThrowListeners() {
    // The cast gives null for an empty screen1 as well as for an overlay of another type.
    if (auto* guided = dynamic_cast<RollButtonOnboardingScreen*>(screen1.Get())) guided->RemoveListeners();
}

void GuidedRollTipOnboardingStep::LogTap(const char* suffix) const {
    // The first step logs "OnScreenTap() Step1", the third just "OnScreenTap()".
    const std::string tail = family_.numberedLogLines ? suffix : "";
    DebugLogs::Log("[Onboarding] " + name + ".OnScreenTap()" + tail);
}
