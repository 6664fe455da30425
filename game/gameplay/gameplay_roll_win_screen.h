#pragma once
#include <map>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event.h"
#include "game/core/global_enums.h"
#include "game/gameplay/roll_multiplier_widget.h"
#include "game/gameplay/roll_reward_object.h"
#include "game/ui/ui_screen.h"

class GameplayScreen;
class OnboardingManager;

// Presents one roll's rewards step by step over the gameplay screen: one tile per currency, the
// multiplier, the alarms that no longer fit turned into energy, the tutorial's explanation, the
// post-roll ad offers (asked of the gameplay screen) with what an accepted ad paid, the outro while
// the bar counts up, and the hand-back to the world session.
class GameplayRollWinScreen : public UIScreen {
public:
    using CurrencyType = GlobalEnums::CurrencyType;
    enum class WinState {
        Intro = 0,
        Multiply = 1,
        ConvertAlarmsToEnergy = 2,
        OnboardingAfterShowRewards = 3,
        AdOpportunity = 4,
        PostRollModifiers = 5,
        Outro = 6,
        LateAdOpportunity = 7,
    };
    static const char* WinStateName(WinState state);

    engine::Ref<RollMultiplierWidget> rollMultiplierWidget;
    engine::Ref<engine::GameObject> rewardsHolder;
    engine::Ref<engine::GameObject> crownRewardsHolder;
    std::vector<engine::Ref<RollRewardObject>> rollRewardObjects;
    float stepsDelay = 1.0f;
    float collectDuration = 0.5f;
    engine::Ref<engine::Canvas> titleCanvasOverrideSorting;
    engine::UIEvent<> OnOutroEffect;  // its end calls OnOutroAnimDone
    WinState state = WinState::Intro;
    std::map<CurrencyType, int> postRollModifiers;
    std::vector<CurrencyType> postRollModifiersDone;

    GameplayScreen* gameplayScreen();

    void SetState(WinState newState);
    RollRewardObject* GetRollRewardObject(CurrencyType currencyType) const;
    void UpdateUI();
    void ActivateTitleCanvasOverrideSorting(bool activate, int sortOrder);
    void ActivateCurrencyCanvasOverrideSorting(CurrencyType currencyType, bool activate, int sortOrder);
    void OnIntroAnimDone();
    void OnOutroAnimDone();
    void OnRewardAnimDone(RollRewardObject* rewardObject);
    void OnAdOpportunityDone();
    void OnLateAdOpportunityDone();
    void OnPostRollAdOpportunityAcceptedAndCompleted(const std::map<CurrencyType, int>& rewards);
    void OnOnboardingStepDone(GlobalEnums::OnboardingEventType eventType);
    void OnMultiplyAnimDone() { SetState(WinState::ConvertAlarmsToEnergy); }
    void OnConvertAlarmsToEnergyAnimDone() { SetState(WinState::OnboardingAfterShowRewards); }
    void OnPostRollModifiersAnimDone() { SetState(WinState::AdOpportunity); }
    void OnEverythingDone();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static int EnergyFromAlarms();
    engine::Coroutine MultiplyAfterDelay();
    engine::Coroutine ConvertAfterDelay(int energy);
    engine::Coroutine PostRollModifiersAfterDelay();
    engine::Coroutine OutroAfterDelay();
    void RunPostRollModifiers();
    void PostRollModifierDone(CurrencyType currencyType);

    engine::Ref<GameplayScreen> gameplayScreen_;
    engine::Ref<GameplayScreen> subscribedScreen_;
    engine::Ref<OnboardingManager> subscribedOnboarding_;
};
