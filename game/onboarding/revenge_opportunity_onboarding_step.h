#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/minigames/atm_attack_records.h"
#include "game/onboarding/attack_minigame2_onboarding_step.h"
#include "game/onboarding/onboarding_screen.h"

class CurrenciesHud;

// The revenge tutorial: after a throw it shows who attacked the player's ATM and offers revenge;
// the revenge starts an attack on that player, whose end and the way back the base step guides.
class RevengeOpportunityOnboardingStep : public AttackMinigame2OnboardingStep {
public:
    RevengeOpportunityOnboardingStep() : AttackMinigame2OnboardingStep("RevengeOpportunityOnboardingStep") {}
    ~RevengeOpportunityOnboardingStep() override;

    // The revenge offer.
    engine::ObjectTemplate screen0Template;
    engine::Ref<OnboardingScreen> screen0;

    void OnStart() override;
    bool CheckUpdateStep(GlobalEnums::OnboardingEventType eventType) override;
    void OnScreenTap(OnboardingScreen& tapped) override;
    void OnStepEnd() override;

    // A started revenge runs its attack; without a session nothing starts.
    void OnRevengeStartComplete();
    void TriggerAttackMinigame();

private:
    void OnGetBalanceComplete();
    void OnGetBalanceError();
    void OnGetAttacksListComplete();
    void DropBalanceWait();
    // The roll loop waits on the after-roll hook; release it.
    static void ReleaseRollLoop();

    uint64_t balanceToken_ = 0;
    uint64_t balanceErrorToken_ = 0;
    uint64_t attacksToken_ = 0;
};

// The revenge offer: the first attacker's picture and name, and a revenge button.
class RevengeOpportunityOnboadingStepScreen1 : public OnboardingScreen {
public:
    engine::Ref<engine::Image> playerIcon;
    engine::Ref<engine::Text> playerNameText;
    std::optional<AttackUserData> attackUserData;

    void OnRevengeButton();
    void OnRevengeStartComplete() { OnTap(); }
    // For the intro animation's end.
    void AllowTap() { OnboardingScreen::AllowTap(true); }
    using OnboardingScreen::AllowTap;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateView();
    engine::Ref<engine::Component> subscribedPlayer_;
};

// The attack's end with its alarm set off: the ATM's alarm lamps above the dim.
class RevengeOpportunityOnboadingStepScreen2 : public OnboardingScreen {
public:
    void OnTap() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LiftAlarms(bool lift);
    bool lifted_ = false;
};

// Back on the board: the ATM energy counter, pulsing, and the ATM cash counter above the dim.
class RevengeOpportunityOnboadingStepScreen3 : public OnboardingScreen {
public:
    engine::Ref<CurrenciesHud> currenciesHud;

    void OnTap() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LiftCounters(bool lift);
    bool lifted_ = false;
};
