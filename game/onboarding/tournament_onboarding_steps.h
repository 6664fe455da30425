#pragma once
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/gameplay/gameplay_state.h"
#include "game/onboarding/onboarding_step.h"

// CROWN_STEP: a double wins crowns, first on the roll-win screen's crowns tile, then on the HUD.
class TournamentRollDoubleOnboardingStep : public OnboardingStep {
public:
    TournamentRollDoubleOnboardingStep() : OnboardingStep("TournamentRollDoubleOnboardingStep") {}

    engine::ObjectTemplate screen1Template;
    engine::ObjectTemplate screen2Template;
    // The roll-win screen has shown a roll's rewards during this step: the HUD may show crowns.
    bool canShowCrownWidget = false;
    engine::Ref<OnboardingScreen> screen1;
    engine::Ref<OnboardingScreen> screen2;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& overlay) override;

    // True while the server's step is the crown step and this step lets the counter show.
    static bool CrownsCounterAllowed();
};

// TOURNAMENT_CROWN_HIT_STEP: throw at the super crown; ends at the end of that roll.
class TournamentCrownHitOnboardingStep : public OnboardingStep {
public:
    TournamentCrownHitOnboardingStep() : OnboardingStep("TournamentCrownHitOnboardingStep") {}

    engine::ObjectTemplate screen1Template;
    engine::Ref<OnboardingScreen> screen1;
    bool firstTimeInRollEnd = false;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& overlay) override;

protected:
    TournamentCrownHitOnboardingStep(std::string assetName, GameplayState endState, const char* tapSource)
        : OnboardingStep(std::move(assetName)), endState_(endState), tapSource_(tapSource) {}

private:
    GameplayState endState_ = GameplayState::OnboardingAfterRollCollectAnim;
    const char* tapSource_ = "Break the Super Crown";  // none: the tap sends no event
};

// TOURNAMENT_CROWN_SPAWN_STEP: the super crown will come back; one more roll ends the tutorial.
class TournamentCrownFutureSpawnOnboardingStep : public TournamentCrownHitOnboardingStep {
public:
    TournamentCrownFutureSpawnOnboardingStep()
        : TournamentCrownHitOnboardingStep("TournamentCrownFutureSpawnOnboardingStep", GameplayState::OnboardingOnRollEnd,
                                           nullptr) {}
};

// TOURNAMENT_CROWN_DESTROY_STEP: destroy the super crown; the tournament's leaderboard, jackpot and
// prize are pointed out.
class TournamentCrownDestroyOnboardingStep : public OnboardingStep {
public:
    TournamentCrownDestroyOnboardingStep() : OnboardingStep("TournamentCrownDestroyOnboardingStep") {}

    engine::ObjectTemplate screen1Template;
    engine::ObjectTemplate screen2Template;
    engine::ObjectTemplate screen3Template;
    engine::ObjectTemplate screen4Template;
    engine::Ref<OnboardingScreen> screen1;
    engine::Ref<OnboardingScreen> screen2;
    engine::Ref<OnboardingScreen> screen3;
    engine::Ref<OnboardingScreen> screen4;

    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& overlay) override;
};
