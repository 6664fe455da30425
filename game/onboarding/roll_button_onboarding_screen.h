#pragma once
#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/gameplay/roll_button.h"
#include "game/onboarding/onboarding_screen.h"

// Base of the overlays whose task is one throw with the gameplay screen's roll button. The button is
// lifted above the dim and takes no throw until the intro allows input; the first press on it is the
// overlay's tap. Whatever the overlay lifted or turned off is put back when it hides, also when it
// hides before its intro ended (a scene change, a forced hide), so the button is never left unusable.
class RollButtonOnboardingScreen : public OnboardingScreen {
public:
    // The gameplay screen's roll button, bound once when the overlay is created; may stay unset.
    engine::Ref<RollButton> rollButton;

    // A tap on the dimmed overlay never answers it: only a press on the button does.
    void OnTap() override {}
    void AllowTap(bool allow) override;
    virtual void GetRollButton();
    virtual void TrackFailure() {}
    virtual void TrackSuccess() {}
    // The press on the button: the lift goes, the tap reaches the step.
    virtual void OnRollInput();

    // The owning step reports the button's valid and invalid throws through the overlay until it
    // removes the listeners again; they go with the overlay at the latest.
    void AddListeners();
    void RemoveListeners();
    bool HasListeners() const { return failureToken_ != 0 || successToken_ != 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Puts back what showing the overlay changed; a no-op once done.
    virtual void DropLifts();
    bool Lifted() const { return lifted_; }

private:
    void OnButtonPressed() { OnRollInput(); }

    bool lifted_ = false;
    bool subscribed_ = false;
    engine::Event<>::Token failureToken_ = 0;
    engine::Event<>::Token successToken_ = 0;
};

// The guided throws of the first three roll steps: the press-and-drag hint, every board object lit
// through the dim, and each attempt reported under the screen's analytics event.
class GuidedRollOnboardingScreen : public RollButtonOnboardingScreen {
public:
    explicit GuidedRollOnboardingScreen(std::string eventName) : analyticsEvent(std::move(eventName)) {}

    const std::string analyticsEvent;
    // The number of the next attempt to report; 1 again each time the screen shows.
    int32_t attemptCount = 1;

    void TrackFailure() override { Track("Fail"); }
    void TrackSuccess() override { Track("Success"); }
    void OnRollInput() override;

protected:
    void OnEnable() override;
    void DropLifts() override;

private:
    void Track(const char* status);
    void LightBoard(bool on);
    bool boardLit_ = false;
};

class Roll1OnboardingStepScreen1 : public GuidedRollOnboardingScreen {
public:
    Roll1OnboardingStepScreen1() : GuidedRollOnboardingScreen("Onboarding Roll 1") {}
};

class Roll2OnboardingStepScreen1 : public GuidedRollOnboardingScreen {
public:
    Roll2OnboardingStepScreen1() : GuidedRollOnboardingScreen("Onboarding Roll 2") {}
};

class Roll3OnboardingStepScreen1 : public GuidedRollOnboardingScreen {
public:
    Roll3OnboardingStepScreen1() : GuidedRollOnboardingScreen("Onboarding Roll 3") {}
};
