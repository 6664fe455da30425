#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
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
#include "game/gameplay/gameplay_state.h"
#include "game/gameplay/throw_simulator.h"
#include "game/services/firebase_remote_config_records.h"
#include "game/worlds/world_records.h"

class Board;
class BoardObject;
class BoardObjectBehaviourDynamic;
class BreakableRewardAnimation;
class IAPManager;
class InAppUpdatesManager;
class IronSourcePlugin;
class OnboardingManager;
class PlayerManager;
class SceneLoaderWithTransition;
class UIManager;
class VarnelBoardWidget;

// One visit of the player to one world, living in the world's scene: a state machine that builds
// the world, fetches the server's dice game, lets the player throw, reports the throw, presents the
// result and walks the checks after the roll before the next one. It never blocks: it waits in a
// state for a server answer, a popup close, the tutorial's release, a screen's animation or one of
// its own per-frame polls, and every handler acts only in the states it belongs to.
class GameplayManager : public Singleton<GameplayManager> {
public:
    using GameplayState = ::GameplayState;
    using UIPopupId = GlobalEnums::UIPopupId;

    // The low-rolls offers, once a day each; the names are their preference keys.
    enum class AdDelivery { RollsBellowThirty = 0, RollsBellowTen = 1 };

    // ------------------------------------------------------------------ set with the scene
    engine::Ref<Board> board;
    engine::Ref<VarnelBoardWidget> varnelBoardWidget;
    engine::Ref<SceneLoaderWithTransition> cashoutSceneLoader;
    engine::Ref<SceneLoaderWithTransition> attackSceneLoader;

    // ------------------------------------------------------------------ the roll being compared
    // Taken when the roll is reported; carried across a minigame by the session record.
    GlobalEnums::WorldStatus nextWorldPrevStatus = GlobalEnums::WorldStatus::Locked;
    GlobalEnums::MembershipCardHolderStatus mchPrevStatus = GlobalEnums::MembershipCardHolderStatus::LOCKED;
    bool mchPrevCardComplete = false;
    int64_t prevJackpotEndTime = 0;  // server seconds
    bool jackpotWon = false;
    bool membershipCardCompleted = false;

    // ------------------------------------------------------------------ events
    engine::Event<> OnShowInteractiveEnabledUI;
    engine::Event<> OnShowInteractiveDisabledUI;
    engine::Event<> OnHideInteractiveUI;
    engine::Event<> OnSetWorldData;
    engine::Event<> OnRollCollectAnimStart;
    engine::Event<> OnForceChangeMultiplier;
    engine::Event<> OnCollectCashoutMinigameReward;
    engine::Event<> OnStartAttackTransition;
    engine::Event<> OnBreakableDestroyed;
    engine::Event<BoardObject*> OnCreatedBoardObjectComplete;
    engine::Event<const std::string&> OnCreatedBoardObjectsComplete;
    engine::Event<BoardObject*> OnSuperCrownHit;
    engine::Event<BoardObject*> OnSuperCrownDestroyed;
    engine::Event<> OnRollCollectAnimCompleted;

    // ------------------------------------------------------------------ ads and interstitials
    static constexpr int MinRollSumToActivateAd = 8;
    int32_t rollsThisSession = 0;  // rolls of this visit that passed the break interstitial
    std::string interstitial_break;
    std::optional<FirebaseRemoteConfigInterstitialJSon> remoteConfigInterstitialDuringGame;
    std::string interstitial_entry;
    std::optional<FirebaseRemoteConfigJSon> remoteConfigInterstialEntry;
    std::string interstitial_exit;
    std::optional<FirebaseRemoteConfigJSon> remoteConfigInterstialExit;

    // ------------------------------------------------------------------ the hits of the roll
    // Breakables destroyed in the current roll, in order of destruction; unbreakables hit, in order
    // of their first hit. Both hold exactly one roll.
    std::vector<HitBoardObjectData> destroyedDestroyableDatas;
    std::vector<HitBoardObjectData> hitUndestroyableDatas;
    std::vector<engine::Ref<BreakableRewardAnimation>> breakableRewardAnimations;

    // ------------------------------------------------------------------ visit state
    float triggerAttackMinigameDelay = 0.2f;  // seconds before the attack minigame opens
    // A finger rests on the roll button; the free-rolls and tournament polls wait while it is set.
    bool userInteraction = false;
    GameplayState stateBeforeGetFreeRolls = GameplayState::None;
    GameplayState stateBeforeCheckTournamentReset = GameplayState::None;
    GameplayState stateBeforeTournamentReset = GameplayState::None;
    bool didShowCashoutCollectAnim = false;
    bool createdBoardObjects = false;
    int32_t prevOnboardingWorldTemplateInstanceId = 0;

    // The jackpot time-up fires at most this often, so a device clock ahead of the server never
    // turns the poll into a reset request every frame (the free-rolls poll shares the player
    // manager's interval with the refill checker).
    static constexpr double kPollRequestIntervalSeconds = 5.0;

    // ------------------------------------------------------------------ the state machine
    GameplayState state() const { return state_; }
    // Stores the state and runs its entry action, which may enter further states before it returns.
    void SetState(GameplayState newState);

    // The world of this visit; absent until the visit has looked it up.
    const std::optional<WorldData>& worldData() const { return worldData_; }
    void SetData(const WorldData& newWorldData);
    // The world's id, empty without world data.
    std::string WorldId() const;

    void HideInteractiveUI() { OnHideInteractiveUI.Raise(); }
    void ShowInteractiveDisabledUI() { OnShowInteractiveDisabledUI.Raise(); }
    // Clears the throw's flags and puts the dice back.
    void ResetGame();

    // The screens end the presentation of a roll, or of the cash-out reward, through these.
    void OnRollCollectAnimComplete() { SetState(GameplayState::OnboardingAfterRollCollectAnim); }
    void OnCollectJackpotClosed() { SetState(GameplayState::CheckGetMCH); }
    void OnMCHCompletedClose();
    void OnMCHUnlockedClose();

    static bool IsJackpotTimerValid(int64_t jackpotTimer) { return jackpotTimer != 0 && jackpotTimer != -1; }
    // No world data, or the world's jackpot end time is unset or past.
    bool IsJackpotTimerInvalidOrExpired() const;
    // The ATM energy meter is full.
    bool CheckTriggerCashoutMinigame() const;
    // The last end reply started an attack session.
    bool CheckTriggerAttackMinigame() const;

    // The choice after creating the world, and the checks after a roll.
    void SetNextStateAfterCreateWorld();
    void AfterRollCollectAnimComplete();

    // The polls; each true when it fired.
    bool CheckTournamentReset();
    bool CheckFreeRollsReadyAndCallApi();
    void CheckIfJackpotTimerExpired();
    // The out-of-rolls check, in the two out-of-rolls states only.
    void CheckOutOfRollsChanges();

    // ------------------------------------------------------------------ entry, exit, hand-offs
    virtual void CreateWorld();
    void CreateOnboardingStepBoardObjects();
    void CreateDiceGameSessionData();
    void ResumeFromDiceGameSessionData();
    void TriggerCashoutMinigame();
    engine::Coroutine TriggerAttackMinigameCO();
    void TriggerAttackMinigame();
    // Rebuilds the board after the server reset the world's breakables; only in BoardReset with the
    // reset flag set, so a late call from the popup changes nothing.
    void StartBoardReset(bool breakablesCleared);
    engine::Coroutine CreateBoardObjectsCO();
    void OnBoardResetDone();
    void DoBreakablesAdjust();
    void CheckUpdateSuperCrownLocationDestroyed();
    void CheckUpdateSuperCrownLocationActive();
    void UpdateSuperCrownStatus();
    void ChangeSuperCrownLocation();
    void OnTournamentResetApiFlowComplete();
    void OnTournamentResetUIFlowComplete();
    void AfterTournamentResetComplete();
    engine::Coroutine SetStateOnNextFrameCO(GameplayState newState);
    void ExitGameplay();
    void DoResetBreakableObjectsRandom(int32_t count);

    // ------------------------------------------------------------------ ads and out of rolls
    void WatchAnAdOportunity();
    // The offer is due (its stamp is a day old or missing); a true answer stamps it now.
    bool IsAdDeliveryAvailable(AdDelivery adDelivery);
    void SaveAdDeliveryOportunityTimestamp(AdDelivery adDelivery);
    void OnInterstitialBreakViewed();
    void OnViewedInterstitialAdPlacement();
    void StartOutOfRollsSequence();
    void OnIapGetProductsComplete();
    void AfterOutOfRollsIapClose();
    void AfterOutOfRollCheck();
    static std::string_view AdDeliveryKey(AdDelivery adDelivery);
    // The device's local wall-clock time now, in ticks of 100 ns since 0001-01-01.
    static int64_t LocalNowTicks();

    // ================================================================== the throw
    // The dice, the player's input, the computation of the whole throw in one frame, the value
    // correction and the replay; then the hits and rewards of the roll.
    engine::Ref<engine::GameObject> dicesHolder;  // set with the scene
    engine::ObjectTemplate diceTemplate;          // carries a Dice; set with the scene
    bool setKinematic = false;                    // freeze the scene's other bodies while computing a throw
    int32_t dicesCount = 2;
    float dicesStartDistance = 2.5f;  // gap between neighbouring dice at rest, in die widths
    std::vector<engine::Ref<Dice>> dicesList;
    bool rollDice = false;             // a throw was started and not computed yet
    bool simulationDone = false;       // the recording exists and is being replayed
    bool correctDiceRotation = false;  // this throw's dice show the server's values
    std::vector<int32_t> wantedRoll;   // the server's value per die
    float replaySteps = 0;             // the last replayed step (whole numbers only)
    static constexpr int maxiterations = 1000;
    std::vector<int32_t> simulatedDiceRoll;  // the face each die ended on, 0 for none
    engine::Vector3 throwForce;
    engine::Vector3 throwTorque;

    // When a throw has settled: see ThrowSimulator.
    static constexpr float kSettledSquaredSpeed = ThrowSimulator::kSettledSquaredSpeed;
    static constexpr float kSettledSquaredTurnRate = ThrowSimulator::kSettledSquaredTurnRate;
    static constexpr float kSettledTiltDegrees = ThrowSimulator::kSettledTiltDegrees;
    static constexpr int kSettledSteps = ThrowSimulator::kSettledSteps;
    static constexpr int kSettledCarriedSteps = ThrowSimulator::kSettledCarriedSteps;
    static constexpr int kCockedSteps = ThrowSimulator::kCockedSteps;
    static constexpr float kCockedSquaredTurnRate = ThrowSimulator::kCockedSquaredTurnRate;
    static constexpr float kTipTurnRate = ThrowSimulator::kTipTurnRate;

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
    void OnDiceCollision(Dice* dice);

    // The reward type ("NO_WIN" when none) a listed object takes by its place in the hit order.
    std::string GetBreakableRewardType(const std::string& boardObjectId) const;
    std::string GetUnbreakableRewardType(const std::string& boardObjectId) const;
    // What the current roll earned in a currency, before the roll multiplier.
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

private:
    // The computation of a started throw, in one go.
    void SimulateThrow();
    // The value correction and the end of the replay, once a frame.
    void CheckReplay();
    // Throw input without the rolls for it: the out-of-rolls sequence instead.
    void RefuseThrowForRolls();

    int totalSimulationSteps_ = 0;
    ThrowSimulator throwSimulator_;

public:
    // ================================================================== end of the throw

    // The counts the end of the dice game reports.
    int32_t GetDestroyedBreakablesCount() const;
    int32_t GetHitUnbreakablesCount() const;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Entry actions, one per state that has one.
    void RunEntryAction(GameplayState newState);
    void EnterInit();
    void EnterOnboardingBeforeGetRollStart();
    void EnterOnboardingBeforeRollReady();
    void EnterOnboardingOnRollEnd();
    void EnterOnboardingAfterRollCollectAnim();
    void EnterCheckGetMCH();
    void EnterMCHCompleted();
    void EnterMCHUnlocked();
    void EnterCheckRollStart();
    void EnterOutOfRolls();
    void EnterJackpotManualResetNoPopup();
    void EnterJackpotTimeUpPopup(bool autoServerReset);
    void EnterCheckStartRateUs();
    void EnterRateUs(bool afterRoll);
    void EnterBoardReset();
    void EnterGetRollEnd();
    void EnterWatchIAAd();
    engine::Coroutine AfterCreateWorldCO();
    engine::Coroutine AfterRollEndCO();
    void StartAfterRollEndWait();
    // Rolls above 0 and at least what the multiplier in use asks for.
    bool HasRollsForMultiplier() const;
    bool TutorialRunning() const;
    bool JackpotOrMembershipOrRateUsDue() const;

    // Subscriptions, made when enabled and dropped when disabled.
    void Subscribe();
    void Unsubscribe();
    void OnCreatedBoardObject(BoardObject* object) { OnCreatedBoardObjectComplete.Raise(object); }
    void OnCreatedBoardObjects(const std::string& type) { OnCreatedBoardObjectsComplete.Raise(type); }
    void OnDiceRollStartComplete();
    void OnDiceRollEndComplete();
    // The end report was refused for good: the roll is over without an award; the balance is
    // fetched again and the player rolls anew.
    void OnDiceRollEndRefused();
    void OnCollectJackpotComplete();
    void OnGetMembershipCardComplete();
    void OnJackpotReset();
    void OnOutOfRollsEvent();
    void OnGetBalanceComplete();
    void OnGetBalanceCompleteError();
    void OnGetUserTournamentDataComplete();
    void OnClosePopup(UIPopupId popupId, bool forced);
    void OnUpdateFlexibleAnswer();
    void OnKeepPlayingIapClosed();
    void OnOutOfRollsIapClosed();
    void OnOutOfRollsPurchaseClosed();
    void OnOnboardingStepDone(GlobalEnums::OnboardingEventType eventType);
    void OnOnboardingHintDone(GlobalEnums::OnboardingEventType eventType);
    void ReadInterstitialSettings();

    // A popup the current state waits on. The release runs once, and only while the session is
    // still in the state that opened the popup: on the popup's own close, when it could not be
    // shown at all, and when another popup hid it and has closed in turn.
    struct PopupWait {
        UIPopupId popupId = UIPopupId::None;
        GameplayState state = GameplayState::None;
        std::function<void()> release;
        bool covered = false;
    };
    // A release that runs at most once and only in the state it was made in.
    std::function<void()> MakeRelease(std::function<void()> release);
    void AwaitPopup(UIPopupId popupId, std::function<void()> release);
    void CheckCoveredPopupWait();

    // Interstitials the session showed and waits on.
    void ShowInterstitial(const std::string& placement, bool waitForClose);
    void OnInterstitialShowFailed(int code);
    void DropInterstitialHandlers();
    IronSourcePlugin* AdPlugin() const;

    std::optional<WorldData> worldData_;
    GameplayState state_ = GameplayState::None;
    std::optional<PopupWait> popupWait_;
    // The breakables adjustment ran for this roll; cleared when the next roll starts.
    bool breakablesAdjustedThisRoll_ = false;
    // GetRollEnd waits for the balance after the end report was refused.
    bool rollEndRefused_ = false;
    bool breakInterstitialOpen_ = false;
    engine::Event<int>::Token interstitialFailedToken_ = 0;
    // The sources subscribed to when enabled, so that the same ones are left when disabled.
    engine::Ref<Board> subscribedBoard_;
    engine::Ref<PlayerManager> subscribedPlayer_;
    engine::Ref<UIManager> subscribedUI_;
    engine::Ref<IAPManager> subscribedStore_;
    engine::Ref<InAppUpdatesManager> subscribedUpdates_;
    engine::Ref<OnboardingManager> subscribedOnboarding_;
    // Real time of the last jackpot time-up.
    double lastJackpotExpiryTime_ = -1e9;
    uint64_t afterCreateWorldWait_ = 0;
};
