#pragma once
#include "game/core/global_enums.h"

// Base of every tutorial step and every hint. The base takes no event and starts at any time.
class OnboardingStep {
public:
    virtual ~OnboardingStep() = default;
    // The step may start now.
    virtual bool CheckConditions() { return true; }
    virtual void OnStart() {}
    virtual void OnEnd() {}
    // True takes the event: its caller stays paused until the step releases it.
    virtual bool CheckUpdateStep(GlobalEnums::OnboardingEventType) { return false; }
    virtual bool CanShowInterstitial() { return false; }
};
