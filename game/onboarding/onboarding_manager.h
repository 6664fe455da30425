#pragma once
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/onboarding/onboarding_step.h"

// The tutorial driver: the question every subsystem asks (is the server's tutorial over?), the
// step of the server's tutorial state that the callers offer their hook events to, and the hints
// offered the events of the main menu and the sessions. The steps' own screens come with the
// tutorial itself.
class OnboardingManager : public Singleton<OnboardingManager> {
public:
    using EventType = GlobalEnums::OnboardingEventType;
    using StepId = GlobalEnums::OnboardingStepId;

    // True when the player manager holds an app status whose step is "NORMAL_FLOW", or a text that
    // names no step, which no step can serve.
    bool IsOnboardingDone() const;
    bool IsNormalBehaviour() const { return IsOnboardingDone(); }

    // The step table: which step serves which server step.
    struct StepEntry {
        StepId id = StepId::NORMAL_FLOW;
        std::shared_ptr<OnboardingStep> step;
    };
    std::vector<StepEntry> steps;
    engine::Event<EventType> OnOnboardingStepDone;
    OnboardingStep* currentStep() const { return currentStep_.get(); }
    // The hook event a caller waits on; None when no caller waits.
    EventType currentStepEventType() const { return currentStepEventType_; }

    // Offers the event to the step of the server's tutorial state (started first when none runs and
    // it may start). True: the step took it and the caller waits for OnOnboardingStepDone with the
    // event. False: no step took it, and the done event has been raised before the return.
    bool CheckUpdateStep(EventType eventType);
    // The current step releases the waiting caller.
    void OnStepDone();
    // Tournament periods may be reset: always once the tutorial is done, and in every step but the
    // two that show the crown's destruction and its return.
    bool CanResetTournament() const;
    // The current step allows an interstitial; false without one.
    bool CanShowInterstitial() const;

    // The hints, in the order they are offered events.
    std::vector<std::shared_ptr<OnboardingStep>> hints;
    engine::Event<EventType> OnOnboardingHintDone;
    OnboardingStep* currentHint() const { return currentHint_.get(); }
    EventType currentHintEventType() const { return currentHintEventType_; }

    // Offers the event to each hint in order; the first that takes it becomes current and the
    // answer is true (wait for OnOnboardingHintDone). False: the done event has been raised.
    bool CheckShowHint(EventType eventType);
    // The current hint is finished: the same event goes to the hints again, so several can follow.
    void OnHintEnd(const OnboardingStep* hint);

private:
    std::shared_ptr<OnboardingStep> currentStep_;
    EventType currentStepEventType_ = EventType::None;
    std::shared_ptr<OnboardingStep> currentHint_;
    EventType currentHintEventType_ = EventType::None;
};
