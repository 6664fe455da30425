#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"
#include "game/minigames/atm_object.h"
#include "game/minigames/base_atm_minigame_manager.h"
#include "game/minigames/cashout_records.h"

class CashoutCarouselAnimation;
class CashoutSideElementsAnimation;
class CashoutJackpotMultiplierAnimation;

// The ATM cash-out: one die swiped at the player's own ATM once its energy meter is full. A throw
// that touches the target asks the server for the cash-out; its prize is revealed on the ATM and
// the win screen leads to the redeem popup or back to the world. It lines up, resets and throws its
// die its own way (a fixed step between dice, the ready signal raised before the die is placed, no
// throw from a tap) and only borrows the framework's spawning, physics and scene plumbing.
class ATMMinigameManger : public BaseATMMinigameManager<ATMMinigameManger> {
public:
    enum class ATMState {
        None = 0,
        Init = 1,
        CreateWorld = 2,
        OnboardingBeforeRolling = 3,
        Rolling = 4,
        CollectRewardApi = 5,
        CollectRewards = 6,
    };

    // Gap between neighbouring dice, in world units.
    static constexpr float kDiceStep = 5.0f;

    std::shared_ptr<const WorldData> debugWorldData;
    engine::Ref<CashoutCarouselAnimation> carouselAnimation;
    engine::Ref<CashoutSideElementsAnimation> sideEffectsAnimation;
    engine::Ref<CashoutJackpotMultiplierAnimation> multiplierAnimation;
    engine::Ref<engine::Animator> atmHeader;
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::GameObject> atmObjectTarget;
    // The scene's parts the tutorial's guided throw lifts above its dim.
    std::vector<engine::Ref<engine::GameObject>> onboardingRenderedObjects;
    int attemptCount = 1;
    // A throw hit the target.
    engine::Event<> OnRollDone;

    ATMState state() const { return state_; }
    bool diceRollStarted() const { return diceRollStarted_; }
    bool diceRollResetting() const { return false; }

    void SetState(ATMState newState);

    // A swipe throws; a tap does nothing.
    void DoDiceRollJoystick(float x, float y);
    void DoDiceRollTap() {}
    void OnDiceRollJoystick(engine::Vector2 joystickInput) override { DoDiceRollJoystick(joystickInput.x, joystickInput.y); }
    void OnDiceRollTap() override {}

    // What the ATM's parts report.
    void OnATMTargetHit();
    void OnATMMiss();
    void OnATMBodyHit() {}
    void OnATMShieldHit() {}
    void OnATMHit() {}

    void OnDiceStopped(Dice* dice) override;
    void OnDiceCollision(Dice* dice) override;
    void OnCollectCashoutMinigameRewardComplete();
    void OnOnboardingStepDone(GlobalEnums::OnboardingEventType eventType);

    // The prize of the player manager's cash-out record.
    static std::optional<GlobalEnums::CashoutRewardType> GetRewardType();
    static int GetRewardAmount();
    static std::optional<std::string> GetRewardExtraInfo();
    // The "Reward" label of the "Cashout Throw" event.
    static std::string RewardLabel(std::optional<GlobalEnums::CashoutRewardType> type, const std::optional<std::string>& extraInfo);

    // The reveal: the carousel, then the multiplier step for a percentage or a multiplier, then the
    // win screen.
    void ShowRewardATMAnim();
    void OnShowRewardATMAnimEnd();
    void OnMultiplierAnimationFinished();
    std::shared_ptr<engine::Sprite> GetMultiplierSprite() const;
    void ShowWinScreen();

    void CreateWorld() override;
    void ResetDices() override;
    void ResetDicesPosition() override;
    void DoDiceRoll() override;
    void ActivateDiceGravity(Dice* dice, bool active) override;
    // Back to the entered world, where the session plays the cash-out's collect; without one, the
    // game menu. One leave per visit.
    void GoBackToWorldScene() override;

    // The tutorial wants the throw aimed at the target.
    bool IsAimedThrow() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool TutorialRunning();
    void OnClosePopup(GlobalEnums::UIPopupId popupId, bool forced);
    void TrackCashoutThrow(const char* status);

    ATMState state_ = ATMState::None;
    bool diceRollStarted_ = false;
    // The answer held no prize this client can show: the server error's close leaves the scene.
    bool leaveOnErrorClose_ = false;
    bool leaving_ = false;
    engine::Ref<PlayerManager> subscribedPlayer_;
    engine::Ref<engine::Component> subscribedOnboarding_;
    engine::Ref<UIManager> subscribedUi_;
};

// The cash-out's ATM: the target cashes out, the bounds are a miss, the rest does nothing.
class ATMCashoutObject : public ATMObject {
public:
    void OnCollisionBody() override {}
    void OnCollisionShield() override {}
    void OnCollisionTarget() override;
    void OnCollisionBounds() override;
};

const char* ATMStateName(ATMMinigameManger::ATMState state);
