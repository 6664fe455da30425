#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/gameplay/dice.h"
#include "game/gameplay/dice_game_records.h"
#include "game/worlds/world_records.h"

class Board;
class BoardObject;
class BoardObjectBehaviourDynamic;
class BreakableRewardAnimation;

// One visit of the player to one world, living in the world's scene: the world being played, the
// throw (computed ahead in one frame, steered to the server's faces and replayed step by step) and
// the hits and rewards of the current roll. The session's state machine drives it.
class GameplayManager : public Singleton<GameplayManager> {
public:
    enum class GameplayState {
        None = 0,
        Init = 1,
        CreateWorld = 2,
        OnboardingAfterCreateWorld = 3,
        InAppUpdatesFlexible = 4,
        SessionStartPopups = 5,
        OutOfRollsStart = 6,
        OnboardingBeforeGetRollStart = 7,
        GetRollStart = 8,
        OnboardingBeforeRollReady = 9,
        RollReady = 10,
        Rolling = 11,
        GetRollEnd = 12,
        OnboardingOnRollEnd = 13,
        RollCollectAnim = 14,
        OnboardingAfterRollCollectAnim = 15,
        CashoutRollCollectAnim = 16,
        OnboardingAfterGetRollEnd = 17,
        CheckJackpotWon = 18,
        JackpotWon = 19,
        CheckGetMCH = 20,
        GetMCH = 21,
        CheckMCHCompleted = 22,
        MCHCompleted = 23,
        CheckMCHUnlocked = 24,
        MCHUnlocked = 25,
        CheckRollStart = 26,
        OutOfRolls = 27,
        JackpotManualResetNoPopup = 28,
        JackpotManualResetShowPopup = 29,
        JackpotAutoServerResetShowPopup = 30,
        EndGamePopup = 31,
        CheckStartRateUs = 32,
        StartRateUs = 33,
        CheckEndRateUs = 34,
        EndRateUs = 35,
        GetFreeRolls = 36,
        TriggerCashoutMinigame = 37,
        CashoutMinigameCollectAnim = 38,
        OnboardingBeforeTriggerAttackMinigame = 39,
        TriggerAttackMinigame = 40,
        WatchIAAd = 41,
        WatchAnAd = 42,
        BoardReset = 43,
        BreakablesAdjust = 44,
        TournamentReset = 45,
        CheckTournamentReset = 46,
    };

    // Breakables destroyed in the current roll, in order of destruction; unbreakables hit, in order
    // of their first hit. Both hold exactly one roll.
    std::vector<HitBoardObjectData> destroyedDestroyableDatas;
    std::vector<HitBoardObjectData> hitUndestroyableDatas;

    engine::Event<> OnSetWorldData;

    // The world of this visit; absent until the visit has looked it up.
    const std::optional<WorldData>& worldData() const { return worldData_; }
    void SetData(const WorldData& newWorldData);

    GameplayState state() const { return state_; }
    // Stores the state and runs its entry action.
    void SetState(GameplayState newState);

    // The counts the end of the dice game reports.
    int32_t GetDestroyedBreakablesCount() const;
    int32_t GetHitUnbreakablesCount() const;

    // ================================================================== the throw
    // Set with the scene.
    engine::Ref<Board> board;
    engine::Ref<engine::GameObject> dicesHolder;
    engine::ObjectTemplate diceTemplate;  // carries a Dice
    bool setKinematic = false;            // freeze the scene's other bodies while computing a throw

    std::vector<engine::Ref<engine::Rigidbody>> unsetList;  // the bodies this throw froze
    int32_t dicesCount = 2;
    float dicesStartDistance = 2.5f;  // gap between neighbouring dice at rest, in die widths
    std::vector<engine::Ref<Dice>> dicesList;
    bool rollDice = false;            // a throw was started and not computed yet
    bool simulationDone = false;      // the recording exists and is being replayed
    bool correctDiceRotation = false;  // this throw's dice show the server's values
    std::vector<int32_t> wantedRoll;  // the server's value per die
    float replaySteps = 0;            // the last replayed step (whole numbers only)
    static constexpr int maxiterations = 1000;
    std::vector<int32_t> simulatedDiceRoll;  // the face each die ended on, 0 for none
    engine::Vector3 throwForce;
    engine::Vector3 throwTorque;

    static constexpr float kSettledSquaredSpeed = 0.05f;

    int totalSimulationSteps() const { return totalSimulationSteps_; }
    void SetTotalSimulationSteps(int steps) { totalSimulationSteps_ = steps; }
    int DicesCount() const { return static_cast<int>(dicesList.size()); }
    const std::vector<engine::Ref<Dice>>& DicesList() const { return dicesList; }
    std::span<const int32_t> wantedRollReadOnly() const { return wantedRoll; }

    // Builds dicesCount dice under the holder; nothing without world data, template or holder.
    void CreateDices();
    void SetDicePhysicsSettings(Dice* dice);
    // Dice in line at the start position, hidden, at rest and without gravity.
    void ResetDices();
    virtual void ResetDicesPosition();
    void ShowDices(bool show);
    void ActivateDiceGravity(Dice* dice, bool active);

    // The player has rolls, and at least what the multiplier in use asks for.
    bool CheckRollAllowed() const;
    virtual void DoDiceRollTap();
    virtual void DoDiceRollJoystick(engine::Vector2 joystickInput);
    // Starts a throw with the force already set: only when ready to roll and with rolls left.
    virtual void DoDiceRoll();
    engine::Vector3 GetRandomThrowForce() const;
    engine::Vector3 GetRandomThrowTorque() const;
    void SetThrowForce(engine::Vector3 force);
    void SetThrowTorque(engine::Vector3 torque);
    // The server's values, padded with 1 up to the number of dice.
    virtual void SetWantedRoll();

    // Per frame while Rolling: computes a started throw, then watches its replay.
    void UpdateRolling();
    // Per physics step while Rolling (and once right after the computation): one replayed step.
    void FixedUpdateRolling();
    void SetKinematic();
    void UnSetKinematic();
    void AddTorque(Dice* dice);
    void AddForce(Dice* dice);
    void OnDiceCollision(Dice* dice);

    // The out-of-rolls store sequence; no products can be asked for without a store manager.
    void StartOutOfRollsSequence();

    // ================================================================== hits and rewards of a roll
    std::vector<engine::Ref<BreakableRewardAnimation>> breakableRewardAnimations;

    engine::Event<> OnBreakableDestroyed;
    engine::Event<BoardObject*> OnSuperCrownHit;
    engine::Event<BoardObject*> OnSuperCrownDestroyed;

    // The reward type ("NO_WIN" when none) a listed object takes by its place in the hit order.
    std::string GetBreakableRewardType(const std::string& boardObjectId) const;
    std::string GetUnbreakableRewardType(const std::string& boardObjectId) const;
    // What the roll earned in a currency, before the roll multiplier.
    int32_t GetDiceGameRewardsAmount(GlobalEnums::CurrencyType currencyType) const;
    // Alarms the server turned into energy; never below 0.
    int32_t GetDiceGameAwardedRewardsEnergyFromAlarmsAmount() const;
    void StopBreakablesAnimations();
    void StopUnbreakablesAnimations();
    const std::vector<HitBoardObjectData>& DestroyedDestroyableDatas() const { return destroyedDestroyableDatas; }
    const std::vector<HitBoardObjectData>& HitUndestroyableDatas() const { return hitUndestroyableDatas; }
    const std::vector<engine::Ref<BreakableRewardAnimation>>& BreakableRewardAnimations() const {
        return breakableRewardAnimations;
    }

    // The board's hit events.
    void OnDestroyDestroyableObject(BoardObject* object);
    void OnBreakableRewardAnimationCreated(BoardObject* object, BreakableRewardAnimation* animation);
    void OnHitUndestroyableObject(BoardObject* object);
    void OnHitUndestroyableObjectRewardAnim(BoardObject* object);
    void OnSuperCrownObjectHit(BoardObject* object);
    void OnSuperCrownObjectDestroyed(BoardObject* object);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // The computation of a started throw, in one go.
    void SimulateThrow();
    bool DiceSettled() const;
    // The value correction and the end of the replay, once a frame.
    void CheckReplay();
    // Throw input without the rolls for it: the out-of-rolls sequence instead.
    void RefuseThrowForRolls();
    void SubscribeToBoard();
    void UnsubscribeFromBoard();
    static bool TutorialRunning();

    std::optional<WorldData> worldData_;
    GameplayState state_ = GameplayState::None;
    int totalSimulationSteps_ = 0;
    engine::Ref<Board> subscribedBoard_;
    // The throw's participants, held for the computation and the replay so the per-step loops
    // need neither handles nor allocations (each is skipped once destroyed).
    std::vector<std::shared_ptr<engine::Object>> stepKeep_;
    std::vector<BoardObjectBehaviourDynamic*> stepBehaviours_;
    std::vector<Dice*> stepDice_;
};
