#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/math/vector2.h"
#include "game/core/local_data_manager.h"
#include "game/gameplay/throw_simulator.h"
#include "game/minigames/base_dice_minigame_manager.h"

class Board;
class BoardObject;
class PlayerManager;

// One timed cash-tourney session on the tourney board: two dice thrown again and again, each
// throw computed ahead and steered to the faces the server chose, its super-crown hits reported,
// until the session's time is up or the player leaves; then the session is ended on the server and
// the player goes back where they came from. The score is the server's.
class TourneyMinigameManager : public BaseDiceMinigameManager<TourneyMinigameManager> {
public:
    enum class GameplayState {
        None = 0,
        Init = 1,
        CreateWorld = 2,
        RollReady = 3,
        Rolling = 4,
        UpdateMinigameSession = 5,
        RollCollectAnim = 6,
        AfterRollCollectAnim = 7,
        End = 8,
    };
    static std::string_view GameplayStateName(GameplayState state);

    static constexpr int maxiterations = ThrowSimulator::maxiterations;
    // A throw reported just before the deadline: how long past it the session still waits for the
    // answer before it ends anyway (a refused or lost report must not hold the end back for good).
    static constexpr int64_t kLateUpdateWaitSeconds = 10;

    engine::Ref<Board> board;  // set with the scene; a Tourney board
    std::shared_ptr<const WorldDataSO> worldSettings;
    std::vector<int32_t> wantedRoll;
    bool rollDice = false;
    bool simulationDone = false;
    bool correctDiceRotation = false;
    float replaySteps = 0;
    std::vector<int32_t> simulatedDiceRoll;

    engine::Event<> OnShowInteractiveEnabledUI;
    engine::Event<> OnShowInteractiveDisabledUI;
    engine::Event<> OnHideInteractiveUI;
    engine::Event<> OnSetWorldData;
    engine::Event<> OnRollCollectAnimStart;
    engine::Event<BoardObject*> OnSuperCrownHit;
    engine::Event<BoardObject*> OnSuperCrownDestroyed;

    int64_t minigameMaxTimestamp = 0;  // server seconds

    GameplayState state() const { return state_; }
    int totalSimulationSteps() const { return totalSimulationSteps_; }
    int64_t minigameRemainingTime() const { return minigameRemainingTime_; }
    // The end of the session has been asked of the server (it is asked once).
    bool endSent() const { return endSent_; }

    int dicesCount() const override { return 2; }
    void OnDiceRollTap() override;
    void OnDiceRollJoystick(engine::Vector2 joystickInput) override;
    void SetData(std::shared_ptr<const WorldData> newWorldData) override;
    void ResetDices() override;
    void DoDiceRoll() override;

    void SetState(GameplayState newState);
    virtual void CreateWorld();
    virtual void SetWantedRoll();

    void HideInteractiveUI() { OnHideInteractiveUI.Raise(); }
    void ShowInteractiveEnabledUI() { OnShowInteractiveEnabledUI.Raise(); }
    void ShowInteractiveDisabledUI() { OnShowInteractiveDisabledUI.Raise(); }
    // The screen's collect after a throw has ended.
    void OnRollCollectAnimComplete();
    void AfterRollCollectAnimComplete();
    // Ends the session: no more throws, and the end is asked of the server once.
    void ExitMinigame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void RunEntryAction(GameplayState newState);
    engine::Coroutine AfterCreateWorldCO();
    void ResetGame();
    void OnDiceArrived(Dice* dice);
    // The deadline has passed: whether a throw still under way keeps the session from ending yet.
    bool ThrowHoldsEnd(int64_t now) const;
    void SimulateThrow();
    void ReplayStep();
    void CheckReplay();
    void RelocateSuperCrown();
    void MoveSuperCrown();
    void UpdateSuperCrownStatus();
    void SendEnd();
    void OnUpdatePlayerTourneySessionComplete();
    void OnEndPlayerTourneySessionComplete();
    void OnBoardSuperCrownHit(BoardObject* crown);
    void OnBoardSuperCrownDestroyed(BoardObject* crown);
    bool TutorialRunning() const;

    GameplayState state_ = GameplayState::None;
    int totalSimulationSteps_ = 0;
    int64_t minigameRemainingTime_ = 0;
    bool endSent_ = false;
    bool returned_ = false;
    ThrowSimulator throwSimulator_;
    engine::Ref<PlayerManager> subscribedPlayer_;
    engine::Ref<Board> subscribedBoard_;
};
