#pragma once
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"

// Reminds a returning player on the homepage that the first world still has breakables: it lifts
// the world's breakables status and the rolls counter above its dim until tapped away.
class BreakablesHint : public OnboardingStep {
public:
    BreakablesHint() : OnboardingStep("BreakablesHint") {}

    engine::ObjectTemplate screenTemplate;
    engine::Ref<OnboardingScreen> screen;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& overlay) override;
};

class BreakablesHintScreen : public OnboardingScreen {
public:
    void OnTap() override;

protected:
    void OnEnable() override;

private:
    static void Lift(bool on);
};
