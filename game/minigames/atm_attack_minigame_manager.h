#pragma once
#include <optional>
#include <string>

#include "engine/anim/tween.h"
#include "game/core/global_enums.h"
#include "game/minigames/base_atm_minigame_manager.h"
#include "game/store/ad_records.h"

class ATMAttackObject;

// The ATM attack game against the Varnel: one die thrown in real time at the Varnel's ATM. The
// server runs the session (phase, shield, throws left, alarm, rewards); after each throw the
// manager reports whether it hit and shows the answer on the ATM, and when the server ends the
// session the win screen collects what was taken.
class ATMAttackMinigameManager : public BaseATMMinigameManager<ATMAttackMinigameManager> {
public:
    enum class ATMAttackState {
        None = 0,
        Init = 1,
        CreateWorld = 2,
        UpdateMinigameDataApi = 3,
        RollReady = 4,
        Rolling = 5,
        MinigameEnd = 6,
    };

    // A die shielded off is reset this long after the contact unless the answer reset it first.
    static constexpr float kShieldResetSeconds = 3.0f;
    // The end of a session shows the win screen this long after its answer.
    static constexpr float kEndSequenceSeconds = 3.0f;

    // The pending delayed dice reset.
    engine::Tween diceResetTimer;
    // A throw that neither touches anything decisive nor comes to rest (it left the arena, or flies
    // on with gravity off) counts as a miss after this long.
    float rollingTimeoutSeconds = 10.0f;

    ATMAttackState state() const { return state_; }
    bool targetHit() const { return targetHit_; }
    const std::string& prevPhase() const { return prevPhase_; }
    ATMAttackObject* atmAttackObject() const;

    // Over the player manager's running session record; false (or none) without it or its state.
    static bool IsPhase1();
    static bool IsPhase2();
    static bool IsMinigameEnd();
    static bool IsAlarmTriggered();
    // The first reward of the running session in that currency.
    static std::optional<RewardResultData> GetRewardData(GlobalEnums::CurrencyType currencyType);

    void SetState(ATMAttackState newState);

    // What decides a throw. Each is ignored outside Rolling.
    void OnTargetHit(bool hit);
    // A hit in the first phase; in any phase the die is reset a while later.
    void OnATMShieldHit();
    void OnATMBodyHit() { OnTargetHit(false); }
    void OnATMTargetHit() { OnTargetHit(true); }
    void OnATMBoundsHit() { OnTargetHit(false); }

    void UpdateAtmObject(bool init);
    void ShowWinScreen();

    // The framework's overrides, in its order.
    void OnDiceStopped(Dice* dice) override;
    void OnDiceCollision(Dice* dice) override;
    void OnDiceRollJoystick(engine::Vector2 joystickInput) override;
    void ResetDices() override;
    void ActivateDiceGravity(Dice* dice, bool active) override;
    void SetThrowForce(engine::Vector3 force) override;
    void SetThrowTorque(engine::Vector3 torque) override;
    // Leaves the scene and drops the session: nothing is sent to the server.
    void GoBackToWorldScene() override;

    // The tutorial wants the throw aimed at the ATM's screen.
    bool IsAimedThrow() const;
    void ResetDicesInTime(float seconds);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdateATMAttackMinigameComplete();
    void OnOnboardingStepDone(GlobalEnums::OnboardingEventType eventType);
    void StartEndSequence();
    static bool TutorialRunning();
    void OfferStateToTutorial();

    ATMAttackState state_ = ATMAttackState::None;
    bool targetHit_ = false;
    std::string prevPhase_;
    engine::Tween rollingTimeout_;
    engine::Tween endSequence_;
    engine::Ref<PlayerManager> subscribedPlayer_;
    engine::Ref<engine::Component> subscribedOnboarding_;
};

// The state's name, for log lines.
const char* ATMAttackStateName(ATMAttackMinigameManager::ATMAttackState state);
