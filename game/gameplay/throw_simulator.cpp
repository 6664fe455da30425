/*
 * Computes a dice throw in one go by stepping the physics by hand, and later plays the recording
 * back step by step. Simulate collects the participants, pushes the dice and steps until
 * DiceSettled reports rest or the step limit is reached, with each participant recording under the
 * step's index. ReplayStep goes through the same participants, which is why they are held from
 * Simulate until EndReplay. ReadFaces and CorrectDice work on the caller's dice list instead and
 * match their values to it by position.
 */
#include "game/gameplay/throw_simulator.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/board/board.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/core/debug_logs.h"

using DynamicState = BoardObjectBehaviourDynamic::DynamicState;

// Makes the other moving bodies kinematic and remembers them for Unfreeze. Only bodies directly
// under diceHolder are spared; one nested deeper is frozen too.
void ThrowSimulator::Freeze(const engine::GameObject* diceHolder) {
    frozen_.clear();
    for (engine::Rigidbody* body : engine::Physics::FindRigidbodies()) {
        // Bodies that are kinematic already are not remembered, otherwise Unfreeze would set them
        // moving.
        if (body->isKinematic() || (diceHolder && body->gameObject()->parent() == diceHolder)) continue;
        body->SetIsKinematic(true);
        frozen_.emplace_back(body);
    }
}

void ThrowSimulator::Unfreeze() {
    for (auto& ref : frozen_)
        if (engine::Rigidbody* body = ref.Get()) body->SetIsKinematic(false);
}

void ThrowSimulator::Simulate(Board* board, const std::vector<engine::Ref<Dice>>& dice, engine::Vector3 force,
                              engine::Vector3 torque, const Options& options, int& step) {
    if (options.freezeOtherBodies) Freeze(options.diceHolder);
    // From here on only the Simulate calls in the loop below advance the physics, so each step has
    // exactly one recording.
    engine::Physics::SetAutoSimulation(false);

    // Who takes part, taken once for the whole throw.
    keep_.clear();
    behaviours_.clear();
    dice_.clear();
    if (board)
        for (auto& ref : board->boardObjectBehaviourDynamics)
            if (BoardObjectBehaviourDynamic* behaviour = ref.Get()) {
                // The shared pointer keeps the object's memory valid for the raw pointer stored
                // beside it, so the loops can still ask IsDestroyed after the object is gone from
                // the game.
                keep_.push_back(behaviour->WeakSelf().lock());
                behaviours_.push_back(behaviour);
            }
    for (auto& ref : dice)
        if (Dice* die = ref.Get()) {
            keep_.push_back(die->WeakSelf().lock());
            dice_.push_back(die);
        }
    // Parallel to dice_, not to the caller's list, which may hold missing dice. Fresh counters
    // keep the previous throw's rest and tips out of this one.
    rest_.assign(dice_.size(), DieRest{});
    if (board) board->SetDynamicState(DynamicState::Simulate);

    for (Dice* die : dice_) {
        engine::Rigidbody* body = die->diceBody();
        if (!body) continue;
        if (options.gravity) body->SetUseGravity(true);
        // Set ahead of the torque, so the spin of this throw falls under its own cap.
        body->SetMaxAngularVelocity(options.maxAngularVelocity);
        body->AddTorque(torque, engine::ForceMode::Impulse);
        body->AddForce(force, engine::ForceMode::Impulse);
    }

    if (options.beforeSteps) options.beforeSteps();

    const float dt = engine::Time::FixedDeltaTime();
    for (int i = 0;; ++i) {
        // Written before the physics step, so callbacks raised inside it read the index that is
        // about to be recorded.
        step = i;
        engine::Physics::Simulate(dt);
        for (BoardObjectBehaviourDynamic* behaviour : behaviours_)
            if (!behaviour->IsDestroyed()) behaviour->DoFixedUpdateAndRecord(i);
        for (Dice* die : dice_)
            if (!die->IsDestroyed()) die->RecordSimulation(i);
        // DiceSettled also advances the rest counters and may tip a die, so it has to run exactly
        // once per step, after recording. With no dice it is true at once and a single step is
        // recorded.
        if (DiceSettled() || i >= maxiterations - 1) break;
    }

    if (options.freezeOtherBodies) Unfreeze();
    engine::Physics::SetAutoSimulation(true);
    if (board) board->SetDynamicState(DynamicState::ReplaySimulation);
}

void ThrowSimulator::ReadFaces(const std::vector<engine::Ref<Dice>>& dice, std::vector<int32_t>& faces) {
    faces.clear();
    for (auto& ref : dice) {
        const Dice* die = ref.Get();
        // A missing die still takes a place in the list, so faces[i] goes on belonging to dice[i]
        // when CorrectDice reads it.
        faces.push_back(die ? die->ReadTopFace(Dice::kThrowReadingStartHeight) : 0);
    }
}

void ThrowSimulator::ReplayStep(int step, int totalSteps, Board* board) {
    for (BoardObjectBehaviourDynamic* behaviour : behaviours_)
        if (!behaviour->IsDestroyed()) behaviour->ReplaySimulation(step);
    for (Dice* die : dice_)
        if (!die->IsDestroyed()) die->ReplaySimulation(step, totalSteps, board);
}

void ThrowSimulator::CorrectDice(const std::vector<engine::Ref<Dice>>& dice, const std::vector<int32_t>& simulated,
                                 const std::vector<int32_t>& wanted) {
    for (size_t i = 0; i < dice.size(); ++i) {
        Dice* die = dice[i].Get();
        if (!die) {
            DebugLogs::LogWarning("WARNING: Dice " + std::to_string(i) +
                                  " did not finish the simulation! Most likely it fell of the "
                                  "board/disappeared. Did you add to much force to it?");
            continue;
        }
        // A list that is too short counts as face 0, the same value ReadFaces gives when there is
        // no face to read.
        const int face = i < simulated.size() ? simulated[i] : 0;
        const int value = i < wanted.size() ? wanted[i] : 1;
        die->ShowWantedValue(face, value);
    }
}

// Ends the throw: later ReplayStep calls find no participants and do nothing.
void ThrowSimulator::EndReplay(Board* board) {
    keep_.clear();
    behaviours_.clear();
    dice_.clear();
    if (board) board->SetDynamicState(DynamicState::MoveFreely);
}

// Updates each die's counters for the step just simulated and tells whether the whole throw is at
// rest. It never returns early, because a die skipped in one step would have a gap in its run.
// Destroyed dice and dice without a body do not hold the throw up.
bool ThrowSimulator::DiceSettled() {
    bool settled = true;
    for (size_t i = 0; i < dice_.size(); ++i) {
        Dice* die = dice_[i];
        if (die->IsDestroyed()) continue;
        engine::Rigidbody* body = die->diceBody();
        if (!body) continue;
        const engine::Vector3 velocity = body->velocity();
        const bool asleep = body->IsSleeping();
        // A sleeping body counts as not turning, whatever rate it still reports.
        const engine::Vector3 turn = asleep ? engine::Vector3::Zero() : body->angularVelocity();
        const float turnRate = turn.SqrMagnitude();
        // Turning about the vertical changes no face; turning about a level axis rolls the die.
        const float rollRate = turn.x * turn.x + turn.z * turn.z;
        // The limits are squared to save the square root: a vertical speed of 0.2 gives 0.04 and
        // passes, 0.3 gives 0.09 and fails.
        const bool level = asleep || velocity.y * velocity.y < kSettledSquaredSpeed;  // not rising, falling
        const bool still =
            asleep || (turnRate < kSettledSquaredTurnRate && velocity.SqrMagnitude() < kSettledSquaredSpeed);
        // Neither rolling, rising nor falling: at rest, or carried or pushed along flat by
        // something that moves.
        const bool steady = level && rollRate < kSettledSquaredTurnRate;
        const bool flat = die->TopFaceTilt() <= kSettledTiltDegrees;
        DieRest& rest = rest_[i];
        // One step that misses the condition puts the run back to 0, so a die that pauses for 9
        // steps and then moves starts over.
        rest.still = still && flat ? rest.still + 1 : 0;
        rest.steady = steady && flat ? rest.steady + 1 : 0;
        // Off its faces and not tumbling: it may also be creeping, wedged against something.
        rest.cocked = level && !flat && rollRate < kCockedSquaredTurnRate ? rest.cocked + 1 : 0;
        if (rest.cocked >= kCockedSteps) {
            // On an edge or leaning on something, where it could stay for good: tipped towards its
            // nearest face, each time harder (a die wedged between objects may need more).
            TipOver(*die, kTipTurnRate * static_cast<float>(++rest.tips));
            // Gives the die another kCockedSteps to fall before the next push. The first tip is at
            // 3 rad/s, the second at 6, the third at 9.
            rest.cocked = 0;
        }
        // Either run is enough: 10 steps at rest, or 100 steps flat while being carried, where the
        // speed alone would never pass.
        if (rest.still < kSettledSteps && rest.steady < kSettledCarriedSteps) settled = false;
    }
    return settled;
}

// Adds spin that turns the die's top face towards straight up.
void ThrowSimulator::TipOver(Dice& dice, float turnRate) {
    engine::Rigidbody* body = dice.diceBody();
    if (!body) return;
    const engine::Vector3 up = dice.TopFaceDirection();
    // The cross product gives the level axis that leads from the face's direction to the vertical.
    // A top face pointing to (0.6, 0.8, 0) gives (0, 0, 0.6), and turning about +z brings it
    // upright.
    engine::Vector3 axis = engine::Vector3::Cross(up, engine::Vector3::Up());
    // Its length shrinks to nothing as the face nears the vertical; there is then no axis to
    // normalize and nothing to tip.
    if (axis.SqrMagnitude() < 1e-8f) return;
    // Added to the present spin rather than replacing it, so motion the die already has is kept.
    body->SetAngularVelocity(body->angularVelocity() + axis.Normalized() * turnRate);
}
