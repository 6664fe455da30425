#include "game/onboarding/welcome_onboarding_step.h"

#include "game/core/debug_logs.h"
#include "game/onboarding/onboarding_manager.h"

void WelcomeOnboardingStep::OnStart() { DebugLogs::Log("[Onboarding] WelcomeOnboardingStep.OnStart()"); }

bool WelcomeOnboardingStep::CheckUpdateStep(GlobalEnums::OnboardingEventType) {
    return false;
}

void WelcomeOnboardingStep::OnClosePushNotifNativePopup() {
    pushNotifNativePopup.Reset();
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->OnStepEnd(this);
}
