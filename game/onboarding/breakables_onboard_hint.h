#pragma once
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

// Once per installation, at the first RollReady after the tutorial: dims the game and shows every
// breakable still standing above the dim. One tap ends it.
class BreakablesOnboardHint : public OnboardingStep {
public:
    BreakablesOnboardHint() : OnboardingStep("BreakablesOnboardHint") {}

    engine::ObjectTemplate screenTemplate;
    engine::Ref<OnboardingScreen> screen;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnStart() override;
    void OnScreenTap(OnboardingScreen& overlay) override;
};

class BreakablesOnboardHintScreen : public OnboardingScreen {
public:
    void OnTap() override;

protected:
    void OnEnable() override;

private:
    static void Highlight(bool on);
};
