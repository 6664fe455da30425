#pragma once
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "game/core/global_enums.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/onboarding/onboarding_screen.h"
#include "game/onboarding/onboarding_step.h"
#include "game/ui/hud/currencies_hud.h"

// The attack item of the gameplay screen, lifted while the overlay shows.
class Roll2OnboardingStepScreen2 : public OnboardingScreen {
public:
    engine::Ref<GameplayScreen> gameplayScreen;
    void OnTap() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Lift(bool on);
    bool lifted_ = false;
};

// The attack item again, with the Varnel's board widget shown available and lit through the dim.
class Roll2OnboardingStepScreen2_2 : public Roll2OnboardingStepScreen2 {
public:
    void OnTap() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LightVarnel(bool on);
    bool varnelLit_ = false;
};

// The currency bar's ATM energy counter, lifted above the dim.
class Roll2OnboardingStepScreen6 : public OnboardingScreen {
public:
    engine::Ref<CurrenciesHud> currenciesHud;
    void OnTap() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Lift(bool on);
    bool lifted_ = false;
};

// The second roll step: a guided throw; when it won the attack item, the item and the Varnel are
// pointed out before the roll loop carries the player into the attack, whose screen is explained at
// each new throw; back on the board the ATM energy counter is pointed out and the step ends.
class Roll2OnboardingStep : public OnboardingStep {
public:
    Roll2OnboardingStep() : OnboardingStep("Roll2OnboardingStep") {}

    engine::ObjectTemplate screen1Template, screen2Template, screen2_2Template, screen3Template, screen4Template,
        screen5Template, screen6Template;
    engine::Ref<OnboardingScreen> screen1, screen2, screen2_2, screen3, screen4, screen5, screen6;
    // Set at this step's first RollReady of the app run; gates the energy tip.
    bool stepStarted = false;
    // The Varnel has been introduced: its board widget shows itself available.
    bool varnelShown = false;
    bool attackItemAwarded = false;

    void OnStart() override;
    void OnEnd() override;
    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& screen) override;

private:
    bool CheckAttackState();
    bool CheckWorldState();
    // Makes the overlay into slot; true when it was made.
    bool Make(const engine::ObjectTemplate& overlayTemplate, engine::Ref<OnboardingScreen>& slot);
    void RemoveThrowListeners();
};
