#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

class RollButton;

// Announces the roll multiplier once the player is a day old or holds 30 rolls: at a RollReady
// after the tutorial it asks the server to unlock it, then points at the dice's start.
class MultiplierHint : public OnboardingStep {
public:
    static constexpr int32_t kRollsToUnlock = 30;

    MultiplierHint() : OnboardingStep("MultiplierHint") {}

    engine::ObjectTemplate screenTemplate;
    engine::Ref<OnboardingScreen> screen;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& overlay) override;
    // The unlock answer is in: shows the overlay, once while its scene lives.
    void ShowHint();
    // The overlay's dismiss control: as a tap, without the analytics event.
    void OnDismiss(OnboardingScreen& overlay);

private:
    void End(OnboardingScreen& overlay, bool tracked);
};

// The multiplier hint's overlay: its pointer stands over the dice's start position.
class MultiplierHintScreen : public OnboardingScreen {
public:
    engine::Ref<engine::GameObject> rollButtonDummy;

    // The gameplay screen's roll button while a world is played; none otherwise.
    RollButton* rollButton() const;
    // Bound to the overlay's dismiss control: ends the hint and turns the multiplier swipe on.
    void OnDismiss();

protected:
    void OnEnable() override;
};
