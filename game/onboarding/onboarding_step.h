#pragma once
#include <memory>
#include <string>

#include "game/core/global_enums.h"

class OnboardingScreen;

// Base of every tutorial step and every hint: a built-in data asset, shared by the lists that name
// it. The base takes no event and starts at any time.
class OnboardingStep : public std::enable_shared_from_this<OnboardingStep> {
public:
    explicit OnboardingStep(std::string assetName = "OnboardingStep") : name(std::move(assetName)) {}
    virtual ~OnboardingStep() = default;

    // The asset's name, as the tutorial's log lines show it.
    std::string name;

    // The step may start now.
    virtual bool CheckConditions() { return true; }
    // The step has become current.
    virtual void OnStart() {}
    // The step has finished.
    virtual void OnEnd() {}
    // True takes the event: its caller stays paused until the step releases it.
    virtual bool CheckUpdateStep(GlobalEnums::OnboardingEventType) { return false; }
    // One of the step's overlays was tapped.
    virtual void OnScreenTap(OnboardingScreen&) {}
    // Whether an interstitial ad may be shown now.
    virtual bool CanShowInterstitial() { return false; }
};
