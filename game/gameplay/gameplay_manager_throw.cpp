// The throw: the dice, the player's input, the computation of the whole throw in one frame with
// hand-made physics steps, the correction that shows the server's values and the replay.
#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace {

// The components are drawn one by one in the order x, y, z, so the same generator state gives the
// same vector. Each has its own range, and the result is not normalized.
engine::Vector3 RandomBetween(engine::Vector3 min, engine::Vector3 max) {
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

// The roll button while the tutorial aims the throw with it: its direction restriction is on.
RollButton* AimingRollButton() {
    auto* onboarding = OnboardingManager::Instance();
    auto* ui = UIManager::Instance();
    // Null means an ordinary throw. Callers test this at different moments of one roll, and the
    // answer changes once the tutorial lifts the restriction.
    if (!onboarding || onboarding->IsOnboardingDone() || !ui) return nullptr;
    auto* screen = dynamic_cast<GameplayScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::Gameplay));
    RollButton* button = screen ? screen->rollButton.Get() : nullptr;
    return button && button->restrictInputDirection ? button : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the dice

void GameplayManager::CreateDices() {
    engine::GameObject* holder = dicesHolder.Get();
    if (!worldData_ || !diceTemplate || !holder) return;
    // The holder's old dice are removed and the list emptied, so the method can run again for
    // another world without doubling the dice.
    for (const auto& child : holder->children()) engine::Destroy(child.get());
    dicesList.clear();
    for (int32_t i = 0; i < dicesCount; ++i) {
        engine::GameObject* copy = engine::Instantiate(diceTemplate, holder);
        Dice* dice = copy ? copy->GetComponent<Dice>() : nullptr;
        // A copy without a Dice component is left out, so dicesList can be shorter than
        // dicesCount. The rest of the throw goes by the list's size.
        if (!dice) continue;
        dicesList.emplace_back(dice);
        // The value it shows stays until the dice are put back for the next game.
        dice->holdAfterReplay = true;
        dice->onDiceCollision.Add(this, &GameplayManager::OnDiceCollision);
        SetDicePhysicsSettings(dice);
    }
}

void GameplayManager::SetDicePhysicsSettings(Dice* dice) {
    if (!dice || !worldData_) return;
    const WorldPhysicsSettingsData& settings = worldData_->worldPhysicsSettings;
    if (engine::Rigidbody* body = dice->diceBody()) {
        body->SetMass(settings.diceMass);
        body->SetDrag(settings.diceDrag);
        body->SetAngularDrag(settings.diceAngularDrag);
    }
    // A collider without a material keeps its default friction and bounce; the material is asked
    // for only when there is one.
    if (engine::MeshCollider* collider = dice->diceMeshCollider(); collider && collider->sharedMaterial()) {
        engine::PhysicMaterial* material = collider->material();
        material->dynamicFriction = settings.diceDynamicFriction;
        material->staticFriction = settings.diceStaticFriction;
        material->bounciness = settings.diceBounciness;
    }
    // The same scale's x is the width ResetDicesPosition uses to space the row, so the two must
    // stay in step.
    dice->transform()->SetLocalScale(settings.startScale);
}

void GameplayManager::ResetDices() {
    ResetDicesPosition();
    ShowDices(false);
    for (auto& ref : dicesList) {
        Dice* dice = ref.Get();
        if (!dice) continue;
        // Undoes the hold set in CreateDices, so the die stops keeping the value of the last roll.
        dice->ReleaseReplayHold();
        if (engine::Rigidbody* body = dice->diceBody()) {
            // Speeds are cleared and gravity is switched off, so that the waiting dice neither
            // drift nor fall before the next throw.
            body->SetVelocity(engine::Vector3::Zero());
            body->SetAngularVelocity(engine::Vector3::Zero());
            ActivateDiceGravity(dice, false);
        }
    }
}

void GameplayManager::ResetDicesPosition() {
    if (!worldData_) return;
    const WorldPhysicsSettingsData& settings = worldData_->worldPhysicsSettings;
    const float n = static_cast<float>(dicesList.size());
    const float width = settings.startScale.x;
    const float pitch = width * (1 + dicesStartDistance);
    // Centres the row on the start position. Two dice of width 1 with distance 0.5 have a pitch of
    // 1.5 and stand at -0.75 and +0.75 from it; a single die stands exactly on it.
    float x = settings.startPosition.x - width * (n - 1) * (1 + dicesStartDistance) / 2;
    for (auto& ref : dicesList) {
        if (Dice* dice = ref.Get())
            dice->transform()->SetPositionAndRotation({x, settings.startPosition.y, settings.startPosition.z},
                                                      engine::Quaternion::Identity());
        // Advances even past a missing die, so the others keep their places in the row.
        x += pitch;
    }
}

void GameplayManager::ShowDices(bool show) {
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) dice->gameObject()->SetActive(show);
}

// Switching gravity off always goes through; switching it on is refused while the tutorial aims
// the throw.
void GameplayManager::ActivateDiceGravity(Dice* dice, bool active) {
    engine::Rigidbody* body = dice ? dice->diceBody() : nullptr;
    // An aimed die flies straight at its target; its first contact turns gravity on.
    if (active && AimingRollButton()) return;
    if (body) body->SetUseGravity(active);
}

// Called during the computed steps. ActivateDiceGravity refuses as long as the aim lasts, so this
// depends on SimulateThrow having freed the aim in beforeSteps.
void GameplayManager::OnDiceCollision(Dice* dice) {
    // A die aimed by the tutorial flies straight until it first touches something.
    if (state_ == GameplayState::Rolling && TutorialRunning()) ActivateDiceGravity(dice, true);
}

// ---------------------------------------------------------------- input

void GameplayManager::RefuseThrowForRolls() {
    DebugLogs::Log("[gameplay] no throw: not enough rolls for the multiplier in use");
    StartOutOfRollsSequence();
}

bool GameplayManager::CheckRollAllowed() const {
    const PlayerManager* player = PlayerManager::Instance();
    if (!player) return false;
    const int32_t rolls = player->playerData.balance.rolls;
    if (rolls <= 0) return false;
    int32_t requirement = 0;
    const int32_t index = player->currentRollMultiplierIndex;
    // If the list is missing or the index is out of range, the requirement stays 0 and any
    // positive balance will do. Otherwise a balance of 3 against a requirement of 5 is refused.
    if (player->rollMultipliers && index >= 0 && static_cast<size_t>(index) < player->rollMultipliers->size())
        requirement = (*player->rollMultipliers)[static_cast<size_t>(index)].rollBalanceRequirement;
    return rolls >= requirement;
}

void GameplayManager::DoDiceRollTap() {
    if (state_ != GameplayState::RollReady) return;
    if (!CheckRollAllowed()) {
        RefuseThrowForRolls();
        return;
    }
    // The force has to be set before DoDiceRoll, which draws the torque itself but takes the force
    // as it finds it.
    SetThrowForce(GetRandomThrowForce());
    DoDiceRoll();
}

void GameplayManager::DoDiceRollJoystick(engine::Vector2 joystickInput) {
    if (state_ != GameplayState::RollReady) return;
    if (!CheckRollAllowed()) {
        RefuseThrowForRolls();
        return;
    }
    engine::Vector3 force;
    if (worldData_) {
        const WorldPhysicsSettingsData& settings = worldData_->worldPhysicsSettings;
        const float reach = settings.maxRandomForceValue.z;
        // The stick's two axes become x and z on the board, both scaled by the largest z force,
        // while the height is random. A stick at (0.5, -1) with a reach of 10 gives x = 5 and z =
        // -10.
        force = {joystickInput.x * reach,
                 engine::Random::Range(settings.minRandomForceValue.y, settings.maxRandomForceValue.y),
                 joystickInput.y * reach};
    }
    SetThrowForce(force);
    DoDiceRoll();
}

engine::Vector3 GameplayManager::GetRandomThrowForce() const {
    if (!worldData_) return engine::Vector3::Zero();
    const WorldPhysicsSettingsData& settings = worldData_->worldPhysicsSettings;
    return RandomBetween(settings.minRandomForceValue, settings.maxRandomForceValue);
}

engine::Vector3 GameplayManager::GetRandomThrowTorque() const {
    if (!worldData_) return engine::Vector3::Zero();
    const WorldPhysicsSettingsData& settings = worldData_->worldPhysicsSettings;
    return RandomBetween(settings.minRandomTorqueValue, settings.maxRandomTorqueValue);
}

// Stores the given force first; each early return below then leaves it in use, and only a complete
// tutorial aim replaces it.
void GameplayManager::SetThrowForce(engine::Vector3 force) {
    throwForce = force;
    // The tutorial's throw goes straight at the board object the player aimed at (the button's
    // targets are the board's objects in board order).
    RollButton* button = AimingRollButton();
    RollButtonRestrictDirectionHelper* helper = button ? button->restrictDirectionHelper.Get() : nullptr;
    Board* currentBoard = board.Get();
    if (!helper || !currentBoard || !worldData_) return;
    const int index = helper->LastTargetIndex();
    const auto& objects = currentBoard->BoardObjects();
    // A negative index means no target was picked. The index counts through the board's objects,
    // so it may also lie past the end if fewer are there.
    if (index < 0 || index >= static_cast<int>(objects.size()) || dicesList.empty()) return;
    Dice* first = dicesList.front().Get();
    BoardObject* target = objects[static_cast<size_t>(index)].Get();
    if (!first || !target) return;
    // Measured from the first die, though the one throwForce serves for all the dice.
    const engine::Vector3 towards = target->transform()->position() - first->transform()->position();
    // Die and target at practically the same point give no direction to normalize, so the given
    // force stays.
    if (towards.SqrMagnitude() < 1e-12f) return;
    // Keeps the direction and sets the length: a target at (3, 0, 4) from the die with a largest z
    // force of 10 gives (6, 0, 8).
    throwForce = towards.Normalized() * worldData_->worldPhysicsSettings.maxRandomForceValue.z;
}

void GameplayManager::SetThrowTorque(engine::Vector3 torque) {
    // An aimed die does not spin.
    throwTorque = AimingRollButton() ? engine::Vector3::Zero() : torque;
}

void GameplayManager::DoDiceRoll() {
    if (state_ != GameplayState::RollReady) return;
    const PlayerManager* player = PlayerManager::Instance();
    // Checks only for a positive balance; the multiplier's requirement has been checked by the tap
    // and joystick methods before they call this.
    if (!player || player->playerData.balance.rolls <= 0) return;
    SetThrowTorque(GetRandomThrowTorque());
    // Torque and wanted values are ready before the state changes, because Rolling is the state
    // that uses them.
    SetWantedRoll();
    SetState(GameplayState::Rolling);
}

void GameplayManager::SetWantedRoll() {
    // Takes the values from the game's start data and fills up with 1 so that each die has one:
    // three dice with values 4, 2 give 4, 2, 1. Extra values are kept.
    wantedRoll.clear();
    if (const PlayerManager* player = PlayerManager::Instance(); player && player->diceGameStartData)
        wantedRoll = player->diceGameStartData->diceRolls;
    while (wantedRoll.size() < dicesList.size()) wantedRoll.push_back(1);
}

// ---------------------------------------------------------------- computing the throw

void GameplayManager::UpdateRolling() {
    // SimulateThrow clears rollDice, so a throw is computed once. CheckReplay then runs in the
    // same frame and can correct the dice at once.
    if (rollDice && worldData_) SimulateThrow();
    CheckReplay();
}

void GameplayManager::SimulateThrow() {
    if (PlayerManager* player = PlayerManager::Instance()) player->SuperCrownSimulationReset();
    ShowDices(true);
    DebugLogs::Log("Rolling Dice Deterministically");
    // Restarts the replay count; FixedUpdateRolling raises it to 1 before showing the first step.
    replaySteps = 0;
    ThrowSimulator::Options options;
    options.maxAngularVelocity = worldData_->worldPhysicsSettings.maxAngularVelocity;
    options.freezeOtherBodies = setKinematic;
    options.diceHolder = dicesHolder.Get();
    // An aimed die flies straight at its target; its first contact turns gravity on.
    options.gravity = !AimingRollButton();
    // The tutorial frees the aim here: the gravity of this throw is decided, its steps are not run.
    options.beforeSteps = [this] {
        if (!TutorialRunning()) return;
        if (auto* onboarding = OnboardingManager::Instance())
            onboarding->CheckUpdateStep(GlobalEnums::OnboardingEventType::GameplayManagerOnStartRolling);
    };
    // Runs the whole throw within this call and sets totalSimulationSteps_, the length the replay
    // below is measured against.
    throwSimulator_.Simulate(board.Get(), dicesList, throwForce, throwTorque, options, totalSimulationSteps_);
    rollDice = false;
    simulationDone = true;
    correctDiceRotation = false;
    // Read while the dice still lie as the throw ended, before the replay moves them back.
    // CheckReplay needs these faces next to the wanted ones.
    ThrowSimulator::ReadFaces(dicesList, simulatedDiceRoll);
    // Shows the first step straight away, so that the frame does not display the dice already
    // lying at the end of the throw.
    if (state_ == GameplayState::Rolling) FixedUpdateRolling();
}

// ---------------------------------------------------------------- replay

void GameplayManager::FixedUpdateRolling() {
    if (!simulationDone) return;
    replaySteps += 1;
    // The count goes one past the last step, which tells CheckReplay that the replay is over: with
    // 120 steps, 1 to 120 are shown and 121 ends it.
    if (replaySteps > static_cast<float>(totalSimulationSteps_)) return;
    throwSimulator_.ReplayStep(static_cast<int>(replaySteps), totalSimulationSteps_, board.Get());
}

void GameplayManager::CheckReplay() {
    if (!simulationDone) return;
    const bool replaying = replaySteps <= static_cast<float>(totalSimulationSteps_);
    // Once per throw and while the replay still runs. If a die was computed to land on 3 and 5 is
    // wanted, it is corrected now, so that it comes to rest on 5.
    if (replaying && !correctDiceRotation) {
        ThrowSimulator::CorrectDice(dicesList, simulatedDiceRoll, wantedRoll);
        correctDiceRotation = true;
    }
    if (replaying) return;
    // Both flags are cleared and the replay is closed before the state changes, so later calls
    // return at the top and the next throw starts fresh.
    simulationDone = false;
    correctDiceRotation = false;
    throwSimulator_.EndReplay(nullptr);
    SetState(GameplayState::WatchIAAd);
    // The board's moving objects followed recorded steps until here; with the replay over they are
    // set to move freely again.
    if (Board* currentBoard = board.Get())
        currentBoard->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
}
