#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/onboarding/onboarding_step.h"

// The first tutorial step: it ends itself on the first world built after it started, and never
// keeps the roll loop waiting.
class WelcomeOnboardingStep : public OnboardingStep {
public:
    WelcomeOnboardingStep() : OnboardingStep("WelcomeOnboardingStep") {}

    // A push-notification opt-in prompt the step's assets may attach; none on this client.
    engine::Ref<engine::GameObject> pushNotifNativePopup;

    void OnStart() override;
    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    // The attached prompt was closed.
    void OnClosePushNotifNativePopup();
};
