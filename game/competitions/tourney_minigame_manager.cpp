/*
 * Runs one timed session of dice throws as a state machine: SetState stores the new state and runs
 * its entry action, which may itself move on to a further state. Start sets the deadline, and
 * Update watches it and leads a throw through Rolling. A throw is computed whole in one Update,
 * then played back from FixedUpdate until Update sees that its steps have run out. The report to
 * PlayerManager follows, and its answer leads through the collect animation back to RollReady.
 * Reaching End asks for the session's end, and the answer to that loads the next scene.
 */
#include "game/competitions/tourney_minigame_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/app.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_crown.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/competitions/varnels_cash_screen.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/services/haptic_manager.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"

using S = TourneyMinigameManager::GameplayState;
using UIScreenId = GlobalEnums::UIScreenId;
using OnboardingEventType = GlobalEnums::OnboardingEventType;

std::string_view TourneyMinigameManager::GameplayStateName(GameplayState state) {
    switch (state) {
        case S::None: return "None";
        case S::Init: return "Init";
        case S::CreateWorld: return "CreateWorld";
        case S::RollReady: return "RollReady";
        case S::Rolling: return "Rolling";
        case S::UpdateMinigameSession: return "UpdateMinigameSession";
        case S::RollCollectAnim: return "RollCollectAnim";
        case S::AfterRollCollectAnim: return "AfterRollCollectAnim";
        case S::End: return "End";
    }
    // Reached for a value outside the enum. With no default label in the switch, a compiler that
    // warns about unhandled enumerators can point out a newly added state.
    return "Unknown";
}

// ------------------------------------------------------------------ lifecycle

void TourneyMinigameManager::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnUpdatePlayerTourneySessionComplete.Add(this,
                                                         &TourneyMinigameManager::OnUpdatePlayerTourneySessionComplete);
        player->OnEndPlayerTourneySessionComplete.Add(this, &TourneyMinigameManager::OnEndPlayerTourneySessionComplete);
        // Remembered so that OnDisable removes the handlers from the object they were added to,
        // whatever Instance() returns by then.
        subscribedPlayer_ = player;
    }
    // The board's crown events last as long as the scene: subscribed once.
    if (Board* b = board.Get(); b && subscribedBoard_.Get() != b) {
        b->OnSuperCrownObjectHitAction.Add(this, &TourneyMinigameManager::OnBoardSuperCrownHit);
        b->OnSuperCrownObjectDestroyedAction.Add(this, &TourneyMinigameManager::OnBoardSuperCrownDestroyed);
        subscribedBoard_ = b;
    }
    OnDiceInstantiateCompletedAction.Add(this, &TourneyMinigameManager::OnDiceArrived);
}

void TourneyMinigameManager::OnDisable() {
    if (auto* player = subscribedPlayer_.Get()) {
        player->OnUpdatePlayerTourneySessionComplete.Remove(
            this, &TourneyMinigameManager::OnUpdatePlayerTourneySessionComplete);
        player->OnEndPlayerTourneySessionComplete.Remove(this,
                                                         &TourneyMinigameManager::OnEndPlayerTourneySessionComplete);
    }
    subscribedPlayer_ = nullptr;
    OnDiceInstantiateCompletedAction.Remove(this, &TourneyMinigameManager::OnDiceArrived);
}

void TourneyMinigameManager::Start() {
    // The time counts from the scene's start on this device, not from the server's createTime.
    if (const PlayerManager* player = PlayerManager::Instance(); player && player->playerTourneySessionData)
        minigameMaxTimestamp = ServerTime::Current() + player->playerTourneySessionData->sessionDuration;
    // Runs after the deadline is set, as Init may go straight on to CreateWorld. Without session
    // data the deadline stays 0, and the first Update ends the session.
    SetState(S::Init);
}

void TourneyMinigameManager::Update() {
    const int64_t now = ServerTime::Current();
    minigameRemainingTime_ = std::max<int64_t>(0, minigameMaxTimestamp - now);
    // The state_ check keeps End from being entered again on each later frame. The test uses the
    // raw difference, since minigameRemainingTime_ is clamped at 0 for display.
    if (minigameMaxTimestamp - now <= 0 && state_ != S::End && !ThrowHoldsEnd(now)) SetState(S::End);
    if (state_ != S::Rolling) return;
    // SimulateThrow clears rollDice, so this runs once per throw. CheckReplay follows in the same
    // frame and already finds the replay at step 1.
    if (rollDice && worldData_) SimulateThrow();
    CheckReplay();
}

void TourneyMinigameManager::FixedUpdate() {
    if (state_ == S::Rolling) ReplayStep();
}

bool TourneyMinigameManager::ThrowHoldsEnd(int64_t now) const {
    // A throw under way plays out and is reported first, so its hits count.
    if (state_ == S::Rolling) return true;
    // With a deadline of 1000, an unanswered report still holds the end back at 1009 (9 < 10), and
    // at 1010 the session ends without it.
    return state_ == S::UpdateMinigameSession && now - minigameMaxTimestamp < kLateUpdateWaitSeconds;
}

bool TourneyMinigameManager::TutorialRunning() const {
    const OnboardingManager* onboarding = OnboardingManager::Instance();
    return onboarding && !onboarding->IsOnboardingDone();
}

// ------------------------------------------------------------------ the state machine

void TourneyMinigameManager::SetState(GameplayState newState) {
    DebugLogs::Log("TourneyMinigameManager.SetState(): newState = " + std::string(GameplayStateName(newState)));
    // Stored before the entry action runs, because that action can call SetState again. Init does
    // so for CreateWorld, and the inner call's state has to be the one that remains.
    state_ = newState;
    RunEntryAction(newState);
}

void TourneyMinigameManager::RunEntryAction(GameplayState newState) {
    switch (newState) {
        case S::None: break;
        case S::Init:
            OnHideInteractiveUI.Raise();
            // Without world data the state stays Init with the interactive UI hidden, until the
            // deadline or ExitMinigame ends the session.
            if (worldSettings && worldSettings->worldData) {
                SetData(worldSettings->worldData);
                SetState(S::CreateWorld);
            }
            break;
        case S::CreateWorld:
            CreateWorld();
            StartCoroutine(AfterCreateWorldCO());
            break;
        case S::RollReady:
            ResetGame();
            OnShowInteractiveEnabledUI.Raise();
            if (auto* onboarding = OnboardingManager::Instance())
                onboarding->CheckShowHint(OnboardingEventType::TourneyMinigameManagerSetState);
            break;
        // Just arms the throw; the next Update computes it. DoDiceRoll has filled wantedRoll by
        // then.
        case S::Rolling: rollDice = true; break;
        case S::UpdateMinigameSession:
            OnShowInteractiveDisabledUI.Raise();
            if (auto* player = PlayerManager::Instance()) player->UpdatePlayerTourneySession();
            break;
        case S::RollCollectAnim: OnRollCollectAnimStart.Raise(); break;
        case S::AfterRollCollectAnim:
            RelocateSuperCrown();
            SetState(S::RollReady);
            break;
        case S::End:
            // A throw cut off here (only a lost report can) leaves the board as it stands.
            if (simulationDone) {
                // simulationDone is still set when ExitMinigame cuts a replay short. The deadline
                // cannot do that, as ThrowHoldsEnd keeps it back for as long as the state is
                // Rolling.
                simulationDone = correctDiceRotation = false;
                throwSimulator_.EndReplay(board.Get());
            }
            OnHideInteractiveUI.Raise();
            SendEnd();
            break;
    }
}

engine::Coroutine TourneyMinigameManager::AfterCreateWorldCO() {
    OnShowInteractiveDisabledUI.Raise();
    co_await engine::WaitForEndOfFrame();
    // No throw before both dice are there to throw.
    co_await engine::WaitUntil([this] { return static_cast<int>(dicesList.size()) >= dicesCount(); });
    // The deadline or ExitMinigame may have moved the state to End during the wait. Without this
    // check the coroutine would bring a finished session back to RollReady.
    if (state_ == S::CreateWorld) SetState(S::RollReady);
}

void TourneyMinigameManager::OnRollCollectAnimComplete() {
    // The animation can finish after the session has ended; going on from here would leave End and
    // allow another throw.
    if (state_ == S::End) return;
    SetState(S::AfterRollCollectAnim);
}

void TourneyMinigameManager::AfterRollCollectAnimComplete() {
    if (state_ == S::End) return;
    SetState(S::RollReady);
}

void TourneyMinigameManager::ExitMinigame() {
    if (state_ != S::End)
        SetState(S::End);
    else
        SendEnd();
}

void TourneyMinigameManager::SendEnd() {
    if (endSent_) return;
    // Set before the call, so an answer or a second exit that comes in while the call runs cannot
    // send the request twice. It is not cleared again: one manager ends one session.
    endSent_ = true;
    if (auto* player = PlayerManager::Instance()) player->EndPlayerTourneySession();
}

// ------------------------------------------------------------------ server answers

void TourneyMinigameManager::OnUpdatePlayerTourneySessionComplete() {
    // Once the session is ending, a throw's answer changes nothing here.
    if (state_ == S::End || endSent_) return;
    // A report made before the deadline can be answered after it. The session then ends here, with
    // no collect animation and no further throw.
    if (minigameMaxTimestamp - ServerTime::Current() <= 0) {
        SetState(S::End);
        return;
    }
    SetState(S::RollCollectAnim);
}

void TourneyMinigameManager::OnEndPlayerTourneySessionComplete() {
    if (returned_) return;
    // Guards against a repeated answer, which would queue the screens twice and load the scene
    // again.
    returned_ = true;
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    // A missing player counts as coming from the menu, so player is dereferenced below only when
    // it exists. Otherwise enteredWorldId doubles as the name of the scene to load.
    const bool fromMenu = !player || player->enteredWorldId.empty();
    if (ui) {
        // The order matters in this queue: first the base screen of the scene being loaded, then
        // the cash-tourney screen.
        ui->nextScreenIds.push_back(fromMenu ? UIScreenId::MainMenu : UIScreenId::Gameplay);
        // The cash-tourney screen opens on the standing of the session just ended.
        VarnelsCashScreen::tabOnOpen = GlobalEnums::TabItemId::VarnelsCashScreenResultsTab;
        ui->nextScreenIds.push_back(UIScreenId::VarnelsCashTournament);
    }
    engine::SceneManager::LoadScene(fromMenu ? std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu))
                                             : player->enteredWorldId);
}

// ------------------------------------------------------------------ the world and the dice

void TourneyMinigameManager::SetData(std::shared_ptr<const WorldData> newWorldData) {
    // The pointer is moved into the base class, so newWorldData must not be read after this line.
    // The event comes last, when the base class has already taken the data.
    BaseDiceMinigameManager::SetData(std::move(newWorldData));
    OnSetWorldData.Raise();
}

void TourneyMinigameManager::CreateWorld() {
    if (!worldData_) return;
    if (Board* b = board.Get()) {
        b->SetWorldData(worldData_);
        if (auto* worlds = WorldsManager::Instance())
            b->SetWorldTemplateData(worlds->GetWorldTemplateCurrent(worldData_->worldId));
        b->CreateBoard();
        b->CreateBoardObjects();
    }
    // The dice may arrive later than this call returns; AfterCreateWorldCO waits for them before
    // it allows a throw.
    CreateDices(worldData_->worldAssets.dice);
    ResetGame();
}

void TourneyMinigameManager::OnDiceArrived(Dice* dice) {
    // The value a die shows stays until the dice are put back for the next throw.
    if (dice) dice->holdAfterReplay = true;
}

void TourneyMinigameManager::ResetGame() {
    // Clears what a previous throw left behind, so Update and FixedUpdate find nothing to simulate
    // or replay. It runs on world creation and again on every entry into RollReady.
    rollDice = simulationDone = correctDiceRotation = false;
    ResetDices();
    if (auto* player = PlayerManager::Instance()) player->ResetTourneyCrownHits();
}

void TourneyMinigameManager::ResetDices() {
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) dice->ReleaseReplayHold();
    // The hold set in OnDiceArrived is released first, then the base class puts the dice back.
    // They stay hidden until SimulateThrow shows them.
    BaseDiceMinigameManager::ResetDices();
    ShowDices(false);
}

// ------------------------------------------------------------------ a throw

void TourneyMinigameManager::OnDiceRollTap() {
    // Input counts only in RollReady. DoDiceRoll leaves that state before it returns, so a second
    // tap during a throw is dropped.
    if (state_ != S::RollReady) return;
    BaseDiceMinigameManager::OnDiceRollTap();
    DoDiceRoll();
}

void TourneyMinigameManager::OnDiceRollJoystick(engine::Vector2 joystickInput) {
    if (state_ != S::RollReady) return;
    BaseDiceMinigameManager::OnDiceRollJoystick(joystickInput);
    DoDiceRoll();
}

void TourneyMinigameManager::DoDiceRoll() {
    // The dice get the throw once, when it is computed; here they are only put back.
    ResetDices();
    OnRollStart.Raise();
    // Must come before Rolling, since CheckReplay steers the dice by wantedRoll.
    SetWantedRoll();
    SetState(S::Rolling);
}

void TourneyMinigameManager::SetWantedRoll() {
    wantedRoll.clear();
    if (const PlayerManager* player = PlayerManager::Instance(); player && player->playerTourneySessionData)
        wantedRoll = player->playerTourneySessionData->nextDice;
    // Fills up with ones until there is a face for every die: with two dice, a server list of 5
    // becomes 5, 1 and an empty list becomes 1, 1. A longer list is kept whole.
    while (wantedRoll.size() < dicesList.size() || wantedRoll.size() < static_cast<size_t>(dicesCount()))
        wantedRoll.push_back(1);
    for (size_t i = 0; i < wantedRoll.size(); ++i)
        DebugLogs::Log("[tourney] SetWantedRoll(): wantedRoll[" + std::to_string(i) +
                       "] = " + std::to_string(wantedRoll[i]));
}

void TourneyMinigameManager::SimulateThrow() {
    if (auto* player = PlayerManager::Instance()) player->TourneySuperCrownSimulationReset();
    ShowDices(true);
    DebugLogs::Log("Rolling Dice Deterministically");
    replaySteps = 0;
    ThrowSimulator::Options options;
    options.maxAngularVelocity = kMaxAngularVelocity;
    options.beforeSteps = [this] {
        // TutorialRunning is false without an onboarding manager, so the instance used in the next
        // call exists.
        if (TutorialRunning())
            OnboardingManager::Instance()->CheckUpdateStep(OnboardingEventType::GameplayManagerOnStartRolling);
    };
    throwSimulator_.Simulate(board.Get(), dicesList, throwForce, throwTorque, options, totalSimulationSteps_);
    rollDice = false;
    simulationDone = true;
    correctDiceRotation = false;
    // The faces are read straight after the simulation, before the first replay step. CheckReplay
    // compares nothing itself; it hands them to CorrectDice together with wantedRoll.
    ThrowSimulator::ReadFaces(dicesList, simulatedDiceRoll);
    if (state_ == S::Rolling) ReplayStep();
}

void TourneyMinigameManager::ReplayStep() {
    if (!simulationDone) return;
    // The counter is raised even past the last step, and that is how CheckReplay learns of the
    // end. With 300 steps, 1 to 300 are played; 301 plays nothing and finishes the throw.
    replaySteps += 1;
    if (replaySteps > static_cast<float>(totalSimulationSteps_)) return;
    throwSimulator_.ReplayStep(static_cast<int>(replaySteps), totalSimulationSteps_, board.Get());
}

void TourneyMinigameManager::CheckReplay() {
    if (!simulationDone) return;
    if (replaySteps <= static_cast<float>(totalSimulationSteps_)) {
        if (!correctDiceRotation) {
            // Done once per throw, normally in the same Update that simulated it, so the dice are
            // steered from the start of the replay and not at its end.
            ThrowSimulator::CorrectDice(dicesList, simulatedDiceRoll, wantedRoll);
            correctDiceRotation = true;
        }
        return;
    }
    // Cleared before the state changes, so that a later End does not take this replay for one
    // still open and end it again.
    simulationDone = false;
    correctDiceRotation = false;
    throwSimulator_.EndReplay(nullptr);
    SetState(S::UpdateMinigameSession);
    if (Board* b = board.Get()) b->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
}

// ------------------------------------------------------------------ the super crown

void TourneyMinigameManager::OnBoardSuperCrownHit(BoardObject* crown) {
    // With no listener the vibration is skipped too, not just the event.
    if (!OnSuperCrownHit.HasSubscribers()) return;
    OnSuperCrownHit.Raise(crown);
    if (auto* haptics = HapticManager::Instance()) haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Teleport);
}

void TourneyMinigameManager::OnBoardSuperCrownDestroyed(BoardObject* crown) {
    if (!OnSuperCrownDestroyed.HasSubscribers()) return;
    OnSuperCrownDestroyed.Raise(crown);
    if (auto* haptics = HapticManager::Instance()) haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Carillon);
}

void TourneyMinigameManager::RelocateSuperCrown() {
    const PlayerManager* player = PlayerManager::Instance();
    const auto* session = player && player->playerTourneySessionData ? &*player->playerTourneySessionData : nullptr;
    // First reason to move: the session says the crown was destroyed. This comes before the saved
    // counter is read below.
    if (session && session->hasDestroyedSuperCrown) MoveSuperCrown();
    const int32_t untilSpawn =
        worldData_ && session && session->superCrown ? session->superCrown->remainingRollsUntilSpawn : 0;
    auto* worlds = WorldsManager::Instance();
    const WorldSuperCrownObjectSaveData* save =
        worlds && worldData_ ? worlds->GetWorldSuperCrownObjectSaveData(worldData_->worldId) : nullptr;
    const bool counting = save && save->remainingRollsUntilChangeLocation != 0;
    // Second reason to move: neither counter is running. If the save still has 2 rolls to go, or
    // the session's crown has, it stays; with both at 0 it moves, and the counter is reset and
    // saved. A missing save or session crown counts as 0.
    if (!counting && untilSpawn == 0 && worldData_ && worlds) {
        MoveSuperCrown();
        worlds->ResetWorldSuperCrownChangeLocationSave(worldData_->worldId);
        worlds->SaveWorldsSuperCrownSaveData();
    }
    // Every throw ends with the crown shown as the answer left it, moved or not.
    UpdateSuperCrownStatus();
}

void TourneyMinigameManager::MoveSuperCrown() {
    Board* b = board.Get();
    auto* worlds = WorldsManager::Instance();
    if (!b || !worldData_ || !worlds) return;
    // The location changes before the crown objects are destroyed and created anew, so the new
    // ones are made after the change and not at the old place.
    worlds->ChangeSuperCrownLocation(worldData_->worldId);
    b->DestroyBoardObjectsByType("CROWN");
    b->CreateBoardObjectsByType("CROWN");
}

void TourneyMinigameManager::UpdateSuperCrownStatus() {
    Board* b = board.Get();
    if (!b) return;
    for (BoardObject* object : b->GetBoardObjects("CROWN"))
        if (auto* crown = object ? object->behaviourCrown.Get() : nullptr) {
            crown->UpdateStatus();
            // Stops at the first object that has a crown behaviour; null entries and objects
            // without one are passed over.
            return;
        }
}
