// The throw: the dice, the player's input, the computation of the whole throw in one frame with
// hand-made physics steps, the correction that shows the server's values and the replay.
#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/gameplay/gameplay_screen.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

using DynamicState = BoardObjectBehaviourDynamic::DynamicState;

namespace {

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
    for (const auto& child : holder->children()) engine::Destroy(child.get());
    dicesList.clear();
    for (int32_t i = 0; i < dicesCount; ++i) {
        engine::GameObject* copy = engine::Instantiate(diceTemplate, holder);
        Dice* dice = copy ? copy->GetComponent<Dice>() : nullptr;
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
    if (engine::MeshCollider* collider = dice->diceMeshCollider(); collider && collider->sharedMaterial()) {
        engine::PhysicMaterial* material = collider->material();
        material->dynamicFriction = settings.diceDynamicFriction;
        material->staticFriction = settings.diceStaticFriction;
        material->bounciness = settings.diceBounciness;
    }
    dice->transform()->SetLocalScale(settings.startScale);
}

void GameplayManager::ResetDices() {
    ResetDicesPosition();
    ShowDices(false);
    for (auto& ref : dicesList) {
        Dice* dice = ref.Get();
        if (!dice) continue;
        dice->ReleaseReplayHold();
        if (engine::Rigidbody* body = dice->diceBody()) {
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
    float x = settings.startPosition.x - width * (n - 1) * (1 + dicesStartDistance) / 2;
    for (auto& ref : dicesList) {
        if (Dice* dice = ref.Get())
            dice->transform()->SetPositionAndRotation({x, settings.startPosition.y, settings.startPosition.z},
                                                      engine::Quaternion::Identity());
        x += pitch;
    }
}

void GameplayManager::ShowDices(bool show) {
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) dice->gameObject()->SetActive(show);
}

void GameplayManager::ActivateDiceGravity(Dice* dice, bool active) {
    engine::Rigidbody* body = dice ? dice->diceBody() : nullptr;
    // An aimed die flies straight at its target; its first contact turns gravity on.
    if (active && AimingRollButton()) return;
    if (body) body->SetUseGravity(active);
}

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
    if (index < 0 || index >= static_cast<int>(objects.size()) || dicesList.empty()) return;
    Dice* first = dicesList.front().Get();
    BoardObject* target = objects[static_cast<size_t>(index)].Get();
    if (!first || !target) return;
    const engine::Vector3 towards = target->transform()->position() - first->transform()->position();
    if (towards.SqrMagnitude() < 1e-12f) return;
    throwForce = towards.Normalized() * worldData_->worldPhysicsSettings.maxRandomForceValue.z;
}

void GameplayManager::SetThrowTorque(engine::Vector3 torque) {
    // An aimed die does not spin.
    throwTorque = AimingRollButton() ? engine::Vector3::Zero() : torque;
}

void GameplayManager::DoDiceRoll() {
    if (state_ != GameplayState::RollReady) return;
    const PlayerManager* player = PlayerManager::Instance();
    if (!player || player->playerData.balance.rolls <= 0) return;
    SetThrowTorque(GetRandomThrowTorque());
    SetWantedRoll();
    SetState(GameplayState::Rolling);
}

void GameplayManager::SetWantedRoll() {
    wantedRoll.clear();
    if (const PlayerManager* player = PlayerManager::Instance(); player && player->diceGameStartData)
        wantedRoll = player->diceGameStartData->diceRolls;
    while (wantedRoll.size() < dicesList.size()) wantedRoll.push_back(1);
}

// ---------------------------------------------------------------- computing the throw

void GameplayManager::UpdateRolling() {
    if (rollDice && worldData_) SimulateThrow();
    CheckReplay();
}

void GameplayManager::SetKinematic() {
    if (!setKinematic) return;
    unsetList.clear();
    const engine::GameObject* holder = dicesHolder.Get();
    for (engine::Rigidbody* body : engine::Physics::FindRigidbodies()) {
        if (body->isKinematic() || (holder && body->gameObject()->parent() == holder)) continue;
        body->SetIsKinematic(true);
        unsetList.emplace_back(body);
    }
}

void GameplayManager::UnSetKinematic() {
    for (auto& ref : unsetList)
        if (engine::Rigidbody* body = ref.Get()) body->SetIsKinematic(false);
}

void GameplayManager::AddTorque(Dice* dice) {
    engine::Rigidbody* body = dice ? dice->diceBody() : nullptr;
    if (!body || !worldData_) return;
    body->SetMaxAngularVelocity(worldData_->worldPhysicsSettings.maxAngularVelocity);
    body->AddTorque(throwTorque, engine::ForceMode::Impulse);
}

void GameplayManager::AddForce(Dice* dice) {
    if (engine::Rigidbody* body = dice ? dice->diceBody() : nullptr)
        body->AddForce(throwForce, engine::ForceMode::Impulse);
}

bool GameplayManager::DiceSettled() {
    bool settled = true;
    for (size_t i = 0; i < stepDice_.size(); ++i) {
        Dice* dice = stepDice_[i];
        if (dice->IsDestroyed()) continue;
        engine::Rigidbody* body = dice->diceBody();
        if (!body) continue;
        const engine::Vector3 velocity = body->velocity();
        const bool asleep = body->IsSleeping();
        const engine::Vector3 turn = asleep ? engine::Vector3::Zero() : body->angularVelocity();
        const float turnRate = turn.SqrMagnitude();
        // Turning about the vertical changes no face; turning about a level axis rolls the die.
        const float rollRate = turn.x * turn.x + turn.z * turn.z;
        const bool level = asleep || velocity.y * velocity.y < kSettledSquaredSpeed;  // not rising, falling
        const bool still =
            asleep || (turnRate < kSettledSquaredTurnRate && velocity.SqrMagnitude() < kSettledSquaredSpeed);
        // Neither rolling, rising nor falling: at rest, or carried or pushed along flat by
        // something that moves.
        const bool steady = level && rollRate < kSettledSquaredTurnRate;
        const bool flat = dice->TopFaceTilt() <= kSettledTiltDegrees;
        DieRest& rest = stepDiceRest_[i];
        rest.still = still && flat ? rest.still + 1 : 0;
        rest.steady = steady && flat ? rest.steady + 1 : 0;
        // Off its faces and not tumbling: it may also be creeping, wedged against something.
        rest.cocked = level && !flat && rollRate < kCockedSquaredTurnRate ? rest.cocked + 1 : 0;
        if (rest.cocked >= kCockedSteps) {
            // On an edge or leaning on something, where it could stay for good: tipped towards its
            // nearest face, each time harder (a die wedged between objects may need more).
            TipOver(*dice, kTipTurnRate * static_cast<float>(++rest.tips));
            rest.cocked = 0;
        }
        if (rest.still < kSettledSteps && rest.steady < kSettledCarriedSteps) settled = false;
    }
    return settled;
}

void GameplayManager::TipOver(Dice& dice, float turnRate) {
    engine::Rigidbody* body = dice.diceBody();
    if (!body) return;
    const engine::Vector3 up = dice.TopFaceDirection();
    engine::Vector3 axis = engine::Vector3::Cross(up, engine::Vector3::Up());
    if (axis.SqrMagnitude() < 1e-8f) return;
    body->SetAngularVelocity(body->angularVelocity() + axis.Normalized() * turnRate);
}

void GameplayManager::SimulateThrow() {
    if (PlayerManager* player = PlayerManager::Instance()) player->SuperCrownSimulationReset();
    ShowDices(true);
    SetKinematic();
    DebugLogs::Log("Rolling Dice Deterministically");
    engine::Physics::SetAutoSimulation(false);

    // Who takes part, taken once for the whole throw.
    Board* currentBoard = board.Get();
    stepKeep_.clear();
    stepBehaviours_.clear();
    stepDice_.clear();
    if (currentBoard)
        for (auto& ref : currentBoard->boardObjectBehaviourDynamics)
            if (BoardObjectBehaviourDynamic* behaviour = ref.Get()) {
                stepKeep_.push_back(behaviour->WeakSelf().lock());
                stepBehaviours_.push_back(behaviour);
            }
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) {
            stepKeep_.push_back(dice->WeakSelf().lock());
            stepDice_.push_back(dice);
        }

    stepDiceRest_.assign(stepDice_.size(), DieRest{});
    if (currentBoard) currentBoard->SetDynamicState(DynamicState::Simulate);
    replaySteps = 0;
    for (Dice* dice : stepDice_) {
        ActivateDiceGravity(dice, true);
        AddTorque(dice);
        AddForce(dice);
    }
    // The tutorial frees the aim here: the gravity of this throw is decided, its steps are not run.
    if (TutorialRunning()) {
        if (auto* onboarding = OnboardingManager::Instance())
            onboarding->CheckUpdateStep(GlobalEnums::OnboardingEventType::GameplayManagerOnStartRolling);
    }

    const float step = engine::Time::FixedDeltaTime();
    for (int i = 0;; ++i) {
        totalSimulationSteps_ = i;
        engine::Physics::Simulate(step);
        for (BoardObjectBehaviourDynamic* behaviour : stepBehaviours_)
            if (!behaviour->IsDestroyed()) behaviour->DoFixedUpdateAndRecord(i);
        for (Dice* dice : stepDice_)
            if (!dice->IsDestroyed()) dice->RecordSimulation(i);
        if (DiceSettled() || i >= maxiterations - 1) break;
    }

    rollDice = false;
    simulationDone = true;
    correctDiceRotation = false;
    simulatedDiceRoll.clear();
    for (auto& ref : dicesList) {
        const Dice* dice = ref.Get();
        simulatedDiceRoll.push_back(dice ? dice->ReadTopFace(Dice::kThrowReadingStartHeight) : 0);
    }
    UnSetKinematic();
    engine::Physics::SetAutoSimulation(true);
    if (currentBoard) currentBoard->SetDynamicState(DynamicState::ReplaySimulation);
    if (state_ == GameplayState::Rolling) FixedUpdateRolling();
}

// ---------------------------------------------------------------- replay

void GameplayManager::FixedUpdateRolling() {
    if (!simulationDone) return;
    replaySteps += 1;
    if (replaySteps > static_cast<float>(totalSimulationSteps_)) return;
    const int step = static_cast<int>(replaySteps);
    Board* currentBoard = board.Get();
    for (BoardObjectBehaviourDynamic* behaviour : stepBehaviours_)
        if (!behaviour->IsDestroyed()) behaviour->ReplaySimulation(step);
    for (Dice* dice : stepDice_)
        if (!dice->IsDestroyed()) dice->ReplaySimulation(step, totalSimulationSteps_, currentBoard);
}

void GameplayManager::CheckReplay() {
    if (!simulationDone) return;
    const bool replaying = replaySteps <= static_cast<float>(totalSimulationSteps_);
    if (replaying && !correctDiceRotation) {
        for (size_t i = 0; i < dicesList.size(); ++i) {
            Dice* dice = dicesList[i].Get();
            if (!dice) {
                DebugLogs::LogWarning("WARNING: Dice " + std::to_string(i) +
                                      " did not finish the simulation! Most likely it fell of the "
                                      "board/disappeared. Did you add to much force to it?");
                continue;
            }
            const int simulated = i < simulatedDiceRoll.size() ? simulatedDiceRoll[i] : 0;
            const int wanted = i < wantedRoll.size() ? wantedRoll[i] : 1;
            dice->ShowWantedValue(simulated, wanted);
        }
        correctDiceRotation = true;
    }
    if (replaying) return;
    simulationDone = false;
    correctDiceRotation = false;
    stepKeep_.clear();
    stepBehaviours_.clear();
    stepDice_.clear();
    SetState(GameplayState::WatchIAAd);
    if (Board* currentBoard = board.Get()) currentBoard->SetDynamicState(DynamicState::MoveFreely);
}
