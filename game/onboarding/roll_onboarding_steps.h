#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/core/global_enums.h"
#include "game/gameplay/gameplay_roll_win_screen.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"
#include "game/onboarding/roll_button_onboarding_screen.h"

// The roll-win screen's overlay of the first and third roll steps: it lifts the roll-win title (when
// asked) and the tile of one currency above the dim while it shows.
class RollWinTipOnboardingScreen : public OnboardingScreen {
public:
    RollWinTipOnboardingScreen(GlobalEnums::CurrencyType tile, bool title) : liftedTile(tile), liftsTitle(title) {}

    const GlobalEnums::CurrencyType liftedTile;
    const bool liftsTitle;
    // The created roll-win screen, bound once when the overlay is created.
    engine::Ref<GameplayRollWinScreen> winScreen;

    void OnTap() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Lift(bool on);
    bool lifted_ = false;
};

class Roll1OnboardingStepScreen2 : public RollWinTipOnboardingScreen {
public:
    Roll1OnboardingStepScreen2() : RollWinTipOnboardingScreen(GlobalEnums::CurrencyType::TOKENS, true) {}
};

class Roll3OnboardingStepScreen2 : public RollWinTipOnboardingScreen {
public:
    Roll3OnboardingStepScreen2() : RollWinTipOnboardingScreen(GlobalEnums::CurrencyType::ATM_ALARMS, false) {}
};

// The first and third roll steps: one guided throw at the board objects, then a tip on one reward tile
// of the roll-win screen, whose tap ends the step.
class GuidedRollTipOnboardingStep : public OnboardingStep {
public:
    engine::ObjectTemplate screen1Template;
    engine::ObjectTemplate screen2Template;
    engine::Ref<OnboardingScreen> screen1;
    engine::Ref<OnboardingScreen> screen2;

    void OnStart() override;
    void OnEnd() override;
    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& screen) override;

protected:
    struct Family {
        const char* tipSource;
        // The tip shows only after this scene's guided throw.
        bool tipNeedsGuidedThrow;
        // The throw listeners go before the tip hides (else after).
        bool removeListenersFirst;
        // The log lines name the screen tapped.
        bool numberedLogLines;
    };
    GuidedRollTipOnboardingStep(std::string assetName, Family family)
        : OnboardingStep(std::move(assetName)), family_(family) {}

private:
    void RemoveThrowListeners();
    void LogTap(const char* suffix) const;
    const Family family_;
};

class Roll1OnboardingStep : public GuidedRollTipOnboardingStep {
public:
    Roll1OnboardingStep() : GuidedRollTipOnboardingStep("Roll1OnboardingStep", {"Rolls to Tokens", false, true, true}) {}
};

class Roll3OnboardingStep : public GuidedRollTipOnboardingStep {
public:
    Roll3OnboardingStep() : GuidedRollTipOnboardingStep("Roll3OnboardingStep", {"ATM Alarm", true, false, false}) {}
};
