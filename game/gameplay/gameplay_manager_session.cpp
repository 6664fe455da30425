// The visit's entry and exit and its hand-offs: building the world and the tutorial boards, the
// record that carries a roll across a minigame, the two minigame transitions, the board reset and
// the breakables adjustment the server can ask for, the super crown's moves, the tournament reset
// and leaving the world.
#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/coroutine.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_crown.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/core/debug_logs.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"

namespace {

using S = GameplayState;

// Without an onboarding manager the tutorial counts as not running, so the world is built in the
// ordinary way.
bool OnboardingRunning() {
    auto* onboarding = OnboardingManager::Instance();
    return onboarding && !onboarding->IsOnboardingDone();
}

}  // namespace

// ------------------------------------------------------------------ creating the world

void GameplayManager::CreateWorld() {
    if (!worldData_) return;
    if (auto* b = board.Get()) {
        // The board receives its own copy, so later changes to worldData_ do not reach it. Data
        // and template are set before CreateBoard and CreateBoardObjects, which run on what was
        // given here.
        b->SetWorldData(std::make_shared<const WorldData>(*worldData_));
        if (auto* worlds = WorldsManager::Instance()) b->SetWorldTemplateData(worlds->GetWorldTemplateCurrent(WorldId()));
        b->CreateBoard();
        // While the tutorial runs, each step brings its own objects.
        if (!OnboardingRunning()) {
            b->CreateBoardObjects();
            createdBoardObjects = true;
        }
    }
    // Done even without a board. The dice come before ResetDices, which works through the list
    // that CreateDices fills.
    CreateDices();
    // Clears what an earlier throw may have left, so UpdateRolling neither computes a throw nor
    // goes on with an old replay.
    rollDice = simulationDone = correctDiceRotation = false;
    ResetDices();
    ShowInterstitial(OnboardingRunning() ? "Onboarding Interstitial" : "Level Entry", false);
}

// Swaps the board's objects for those of the current tutorial step, unless the step carries on
// from the previous one. Does nothing once the tutorial is done.
void GameplayManager::CreateOnboardingStepBoardObjects() {
    if (!OnboardingRunning()) return;
    const auto stepId = OnboardingManager::CurrentStepId();
    auto* b = board.Get();
    if (!b) return;
    std::shared_ptr<const WorldTemplate> stepTemplate;
    // Stays 0 when the step has no record, and 0 is then what the next step is compared with.
    int32_t instanceId = 0;
    if (auto* statics = StaticDataManager::Instance()) {
        stepTemplate = statics->GetOnboardingWorldTemplate(stepId);
        if (auto record = statics->GetOnboardingWorldTemplateStepData(stepId)) {
            instanceId = record->worldTemplateInstanceId;
            // The next step plays on the same board, with what the player broke on it.
            if (record->keepPrevIfSame && instanceId == prevOnboardingWorldTemplateInstanceId) return;
        }
    }
    b->SetWorldTemplateData(stepTemplate);
    // The old objects go first, otherwise both steps' objects would stand on the board together.
    b->DestroyBoardObjects();
    b->CreateBoardObjects();
    prevOnboardingWorldTemplateInstanceId = instanceId;
}

// ------------------------------------------------------------------ the session record

void GameplayManager::CreateDiceGameSessionData() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Copies values this manager holds in its own fields onto the player, from where
    // ResumeFromDiceGameSessionData reads them back. A field added here has to be added there too.
    // An earlier record is overwritten.
    DiceGameSessionData record;
    record.nextWorldPrevStatus = nextWorldPrevStatus;
    record.mchPrevStatus = mchPrevStatus;
    record.mchPrevCardComplete = mchPrevCardComplete;
    record.prevJackpotEndTime = prevJackpotEndTime;
    player->diceGameSessionData = record;
}

void GameplayManager::ResumeFromDiceGameSessionData() {
    auto* player = PlayerManager::Instance();
    // With no record the fields keep their current values. The record is not cleared after
    // reading, so a second call restores the same values again.
    if (!player || !player->diceGameSessionData) return;
    const auto& record = *player->diceGameSessionData;
    nextWorldPrevStatus = record.nextWorldPrevStatus;
    mchPrevStatus = record.mchPrevStatus;
    mchPrevCardComplete = record.mchPrevCardComplete;
    prevJackpotEndTime = record.prevJackpotEndTime;
}

// ------------------------------------------------------------------ minigame hand-offs

void GameplayManager::TriggerCashoutMinigame() {
    // The record and the next screen are both set before the transition starts, since the
    // transition leads away from this gameplay. Without a loader they are still set, but nothing
    // moves.
    CreateDiceGameSessionData();
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATM);
    if (auto* loader = cashoutSceneLoader.Get()) loader->StartTransition();
}

// Waits, stores the session record, then hands over. Calling TriggerAttackMinigame directly skips
// both the wait and the record, so such a caller must store the record itself if the roll is to be
// resumed.
engine::Coroutine GameplayManager::TriggerAttackMinigameCO() {
    co_await engine::WaitForSeconds(triggerAttackMinigameDelay);
    CreateDiceGameSessionData();
    TriggerAttackMinigame();
}

void GameplayManager::TriggerAttackMinigame() {
    if (auto* player = PlayerManager::Instance()) {
        player->EnterATMAttackMinigame();
        player->TrackEvent("Varnel Attacked", PropertyTable{{"Trigger", std::string("Board Reward")},
                                                            {"Source", std::string("Player")},
                                                            {"Attacker", player->GetPlayerId()}});
    }
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::ATMAttackMinigame);
    if (auto* loader = attackSceneLoader.Get()) {
        loader->StartTransition();
        // Raised only when a transition has really been started, not when the loader is missing.
        OnStartAttackTransition.Raise();
    }
}

// ------------------------------------------------------------------ board reset and breakables

void GameplayManager::StartBoardReset(bool breakablesCleared) {
    DebugLogs::Log(std::string("[reset] StartBoardReset(): breakablesCleared = ") + (breakablesCleared ? "True" : "False"));
    auto* player = PlayerManager::Instance();
    // Ignores calls outside the BoardReset state or without a pending reset on the player, so a
    // late or repeated call cannot wipe the board in mid-play.
    if (state_ != S::BoardReset || !player || !player->boardReset) return;
    auto* b = board.Get();
    if (!b) {
        // Nothing to rebuild: the reset is over.
        if (!breakablesCleared) OnBoardResetDone();
        return;
    }
    // The template is fetched afresh before rebuilding, so the new objects come from the world's
    // current one.
    if (auto* worlds = WorldsManager::Instance()) b->SetWorldTemplateData(worlds->GetWorldTemplateCurrent(WorldId()));
    b->DestroyBoardObjects();
    // When the breakables are already cleared, the board is filled in stages by a coroutine, and
    // this path does not itself call OnBoardResetDone. Otherwise everything is created at once and
    // the reset ends in the same call.
    if (breakablesCleared) {
        StartCoroutine(CreateBoardObjectsCO());
        return;
    }
    b->CreateBoardObjects();
    OnBoardResetDone();
}

engine::Coroutine GameplayManager::CreateBoardObjectsCO() {
    co_await engine::NextFrame();
    // Looked up after the wait, because the board may have gone during that frame.
    auto* b = board.Get();
    if (!b) co_return;
    b->CreateBoardObjectsByType("STATIC");
    b->CreateBoardObjectsByType("UNBREAKABLE");
    b->CreateBoardObjectsByType("CROWN");
    // The fixed objects and the crown are placed at once, and the breakables come last through
    // their own coroutine. It is started on the board, not on this manager.
    b->StartCoroutine(b->CreateBoardObjectsByTypeCO("BREAKABLE", 1.0f));
}

void GameplayManager::OnBoardResetDone() {
    if (auto* player = PlayerManager::Instance()) player->ResetBoardReset();
    // The player's reset is cleared in any state, but the roll's flow goes on only if it was
    // waiting in BoardReset; otherwise it would be advanced from the wrong place.
    if (state_ == S::BoardReset) AfterRollCollectAnimComplete();
}

void GameplayManager::DoBreakablesAdjust() {
    auto* b = board.Get();
    auto* player = PlayerManager::Instance();
    if (worldData_ && b && WorldsManager::Instance() && player) {
        // The player's adjustment runs before the breakables are rebuilt, so they are created
        // after it. Objects of other types are left standing.
        player->DoBreakablesAdjust(worldData_->worldId);
        b->DestroyBoardObjectsByType("BREAKABLE");
        b->CreateBoardObjectsByType("BREAKABLE");
    }
    // Outside the check above on purpose: even when nothing could be adjusted, the flow must leave
    // the BreakablesAdjust state or it would wait there.
    if (state_ == S::BreakablesAdjust) AfterRollCollectAnimComplete();
}

// Brings back up to count destroyed breakables, taken in the order of the save data. With count 2
// and entries 1, 4 and 6 destroyed, 1 and 4 come back and 6 stays broken.
void GameplayManager::DoResetBreakableObjectsRandom(int32_t count) {
    auto* player = PlayerManager::Instance();
    auto* worlds = WorldsManager::Instance();
    if (!player || !worlds) return;
    const std::string worldId = WorldId();
    auto& saves = worlds->worldsSaveData.worldsSaveData;
    auto save = std::find_if(saves.begin(), saves.end(), [&](const WorldSaveData& w) { return w.worldId == worldId; });
    const auto& progress = player->playerData.worldDefinitionDTOs;
    auto world = std::find_if(progress.begin(), progress.end(),
                              [&](const PlayerWorldProgressData& w) { return w.worldId == worldId; });
    // Needs the world's save, the player's progress in it and a jackpot there; if one is missing,
    // nothing is changed or saved.
    if (save == saves.end() || world == progress.end() || !world->jackpot) return;
    auto* b = board.Get();
    for (auto& object : save->objectsSaveData) {
        if (count <= 0 || !b) break;
        auto* boardObject = b->GetBoardObjectById(object.objectId);
        auto* breakable = boardObject ? boardObject->behaviourDestroyable.Get() : nullptr;
        // Entries that are not breakable, not on the board or still whole do not use up the count.
        if (!breakable || !breakable->destroyed()) continue;
        // The save entry and the object on the board change together, so that a reload shows the
        // same board.
        object.saveState = WorldBoardObjectSaveData::ObjectSaveState::Init;
        breakable->DoSpawn();
        --count;
    }
    // Written once after the loop, not per object.
    worlds->SaveWorldsSaveData();
}

// ------------------------------------------------------------------ super crown

void GameplayManager::CheckUpdateSuperCrownLocationDestroyed() {
    auto* player = PlayerManager::Instance();
    if (player && player->diceGameEndData && player->diceGameEndData->hasDestroyedSuperCrown) ChangeSuperCrownLocation();
}

void GameplayManager::CheckUpdateSuperCrownLocationActive() {
    auto* player = PlayerManager::Instance();
    // Missing crown data reads as 0 rolls left, the same as a crown that is due.
    const int32_t remaining =
        worldData_ && player && player->superCrown ? player->superCrown->remainingRollsUntilSpawn : 0;
    auto* worlds = WorldsManager::Instance();
    // A saved countdown that has not run out blocks the move, whatever the first counter says: 0
    // rolls until spawn with 3 until the change of place returns here. A world without such a save
    // is judged by the first counter alone.
    if (worlds && worldData_)
        if (auto* save = worlds->GetWorldSuperCrownObjectSaveData(worldData_->worldId);
            save && save->remainingRollsUntilChangeLocation != 0)
            return;
    if (remaining != 0 || !worldData_ || !worlds) return;
    ChangeSuperCrownLocation();
    // Reset after the move and before saving, so that the stored data already holds the restarted
    // countdown.
    worlds->ResetWorldSuperCrownChangeLocationSave(worldData_->worldId);
    worlds->SaveWorldsSuperCrownSaveData();
}

void GameplayManager::UpdateSuperCrownStatus() {
    auto* b = board.Get();
    if (!b) return;
    auto crowns = b->GetBoardObjects("CROWN");
    // Looks at the first crown only; any further ones are not updated.
    if (crowns.empty() || !crowns.front()) return;
    if (auto* crown = crowns.front()->behaviourCrown.Get()) crown->UpdateStatus();
}

void GameplayManager::ChangeSuperCrownLocation() {
    auto* b = board.Get();
    auto* worlds = WorldsManager::Instance();
    if (!b || !worldData_ || !worlds) return;
    // The new place is chosen before the crown is rebuilt, so the replacement is created after the
    // change. Other board objects are not touched.
    worlds->ChangeSuperCrownLocation(worldData_->worldId);
    b->DestroyBoardObjectsByType("CROWN");
    b->CreateBoardObjectsByType("CROWN");
}

// ------------------------------------------------------------------ tournament reset

void GameplayManager::OnTournamentResetApiFlowComplete() {
    // An answer that arrives after the state has moved on is ignored.
    if (state_ != S::TournamentReset) return;
    if (auto* ui = UIManager::Instance())
        ui->StartTournamentResetUIFlow();
    else
        AfterTournamentResetComplete();
}

void GameplayManager::OnTournamentResetUIFlowComplete() {
    // The same flow can also be played among the session's opening popups, so both states are
    // accepted.
    if (state_ != S::TournamentReset && state_ != S::SessionStartPopups) return;
    auto* onboarding = OnboardingManager::Instance();
    // While the tutorial still runs, or without an onboarding manager, no hint is asked for and
    // the reset finishes right here.
    if (onboarding && onboarding->IsOnboardingDone()) {
        // Its answer, at once or when the hint ends, finishes the reset.
        onboarding->CheckShowHint(GlobalEnums::OnboardingEventType::TournamentResetComplete);
        return;
    }
    AfterTournamentResetComplete();
}

void GameplayManager::AfterTournamentResetComplete() {
    if (auto* player = PlayerManager::Instance()) {
        if (player->crownRoyaleStatusData) player->crownRoyaleStatusData->reset = false;
        if (player->crownTournamentStatusData) player->crownTournamentStatusData->reset = false;
    }
    // None means there is no state to return to; the reset flags above are cleared all the same.
    if (stateBeforeTournamentReset == S::None) return;
    // The stored state is emptied while it is read, so a second call before the next frame finds
    // None and does not start another state change.
    const GameplayState resume = std::exchange(stateBeforeTournamentReset, S::None);
    StartCoroutine(SetStateOnNextFrameCO(resume));
}

// Lets the current call finish before the state changes. The state is taken by value, so it
// outlives the caller's variable across the wait.
engine::Coroutine GameplayManager::SetStateOnNextFrameCO(GameplayState newState) {
    co_await engine::NextFrame();
    SetState(newState);
}

// ------------------------------------------------------------------ leaving

void GameplayManager::ExitGameplay() {
    ShowInterstitial("Level Exit", false);
    // The screen to open and the player's exit are settled before the scene load, which replaces
    // this gameplay.
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::MainMenu);
    if (auto* player = PlayerManager::Instance()) player->ExitWorld();
    engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu)));
}
