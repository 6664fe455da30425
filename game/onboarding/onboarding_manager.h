#pragma once
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/onboarding/onboarding_step.h"

// The tutorial driver. So far the question every subsystem asks (is the server's tutorial over?)
// and the hints offered the events of the main menu and the sessions; the steps and their hooks
// come with the tutorial itself.
class OnboardingManager : public Singleton<OnboardingManager> {
public:
    using EventType = GlobalEnums::OnboardingEventType;

    // True exactly when the player manager holds an app status whose step is "NORMAL_FLOW".
    bool IsOnboardingDone() const;
    bool IsNormalBehaviour() const { return IsOnboardingDone(); }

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
    std::shared_ptr<OnboardingStep> currentHint_;
    EventType currentHintEventType_ = EventType::None;
};
