/*
 * Ends this tutorial step from either of two callbacks, a game state change or the closing of the
 * prompt, and both finish by handing the step to OnboardingManager::OnStepEnd.
 */
#include "game/onboarding/welcome_onboarding_step.h"

#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"

void WelcomeOnboardingStep::OnStart() {
    DebugLogs::Log("[Onboarding] WelcomeOnboardingStep.OnStart()");
}

bool WelcomeOnboardingStep::CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) {
    // Done once the first world after the start is built; the roll loop is never held here.
    if (eventType == GlobalEnums::OnboardingEventType::GameplayManagerSetState) {
        auto* gameplay = GameplayManager::Instance();
        // The event carries no state, so the new one is read from the manager; other states leave
        // the step running.
        if (gameplay && gameplay->state() == GameplayState::OnboardingAfterCreateWorld) {
            if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepEnd(this);
        }
    }
    return false;
}

void WelcomeOnboardingStep::OnClosePushNotifNativePopup() {
    pushNotifNativePopup.Reset();
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepEnd(this);
}
