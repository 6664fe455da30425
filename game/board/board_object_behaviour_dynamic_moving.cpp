/*
 * Moves a board object along a list of targets as a small state machine advanced by fixed steps,
 * and keeps a per-step record so that a simulated throw can be shown again. SetData stores the
 * parameters and resolves the targets; until then stepping moves nothing. DoFixedUpdateAndRecord
 * advances the machine and stores the resulting pose, visibility and teleport flags, which
 * ReplaySimulation reads back without running the machine. Teleport notices go out at once when
 * live, but in simulation they become one-step flags that the replay turns into the same calls.
 */
#include "game/board/board_object_behaviour_dynamic_moving.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_model.h"

BoardObjectBehaviourDynamicMoving::BoardObjectBehaviourDynamicMoving() {
    active = true;
}

const BoardObjectBehaviourDynamicMovingData* BoardObjectBehaviourDynamicMoving::movingData() const {
    return behaviourData ? &*behaviourData : nullptr;
}

// movingData() is virtual, so a subclass with its own record must fill it before calling this: the
// last line dereferences the result unchecked.
void BoardObjectBehaviourDynamicMoving::SetData(const BoardObjectBehaviourDynamicMovingData& data) {
    behaviourData = data;
    SetTargets();
    if (movingData()->teleportToStart) PlaceOnFirstTarget();
}

// Indices outside the holder's children are dropped and the order is kept: with 3 children, {0, 5,
// 2} gives two targets, children 0 and 2. currentTargetIndex therefore counts positions in this
// list, not children. Without a holder the list ends up empty and the mover stays put.
void BoardObjectBehaviourDynamicMoving::SetTargets() {
    const auto* data = movingData();
    if (!data) return;
    targets.clear();
    BoardObject* object = parentObject();
    Board* board = object ? object->board.Get() : nullptr;
    engine::GameObject* holder = board ? board->boardTargetsHolder.Get() : nullptr;
    if (!holder) return;
    const auto& children = holder->children();
    for (int32_t index : data->targets)
        if (index >= 0 && static_cast<size_t>(index) < children.size())
            targets.emplace_back(children[static_cast<size_t>(index)]->transform());
}

engine::Transform* BoardObjectBehaviourDynamicMoving::CurrentTarget() const {
    if (currentTargetIndex < 0 || static_cast<size_t>(currentTargetIndex) >= targets.size()) return nullptr;
    return targets[static_cast<size_t>(currentTargetIndex)].Get();
}

void BoardObjectBehaviourDynamicMoving::PlaceOnFirstTarget() {
    if (targets.empty()) return;
    if (engine::Transform* first = targets.front().Get()) transform()->SetPosition(first->position());
    // With a single target the index is left as it was, since there is no second one to head for.
    if (targets.size() >= 2) currentTargetIndex = 1;
}

// One branch runs per step, and a running timer holds back all the others. After the last target
// the order is: wait targetWaitTime, hide and jump, wait the random time, reappear, move on.
void BoardObjectBehaviourDynamicMoving::DoFixedUpdate() {
    const auto* data = movingData();
    if (enabled() && data && currentTargetIndex >= 0 &&
        static_cast<size_t>(currentTargetIndex) < targets.size()) {
        // The wait ends on the first step that finds the timer at or below zero: 0.05 with steps
        // of 0.02 goes 0.03, 0.01, -0.01, so three steps wait and the fourth acts.
        if (currentTimer > 0.0f) {
            currentTimer -= engine::Time::FixedDeltaTime();
        } else if (teleporting) {
            teleporting = false;
            SetActiveShown(true);
            OnTeleported();
            // A simulated step is not what the player watches, so the notice is only flagged here
            // and given when the replay reaches this step.
            if (IsLive())
                OnTeleportedUI();
            else
                doTeleport = true;
        } else if (!willTeleport) {
            DoMove();
            if (TargetReached()) {
                ++currentTargetIndex;
                // With three targets the index goes 2, 3 and back to 0. Without teleportToStart
                // the mover then simply travels back to the first target and loops.
                if (static_cast<size_t>(currentTargetIndex) >= targets.size()) {
                    currentTargetIndex = 0;
                    if (data->teleportToStart) willTeleport = true;
                }
                // Called after the index has wrapped, so an override asking for CurrentTarget gets
                // the new one.
                OnTargetChanged();
                currentTimer = data->targetWaitTime;
            }
        } else {
            willTeleport = false;
            teleporting = true;
            currentTimer = engine::Random::Range(data->teleportWaitTimeMin, data->teleportWaitTimeMax);
            // Hidden before it is placed on the first target, so the jump itself does not show.
            SetActiveShown(false);
            PlaceOnFirstTarget();
            if (IsLive())
                OnWillTeleportUI();
            else
                doWillTeleport = true;
        }
    }
    previousActive = active;
}

void BoardObjectBehaviourDynamicMoving::DoMove() {
    const auto* data = movingData();
    engine::Transform* target = CurrentTarget();
    if (!data || !target) return;
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), target->position(),
                                                          data->speed * engine::Time::FixedDeltaTime()));
}

bool BoardObjectBehaviourDynamicMoving::TargetReached() {
    engine::Transform* target = CurrentTarget();
    return target && engine::Vector3::Distance(transform()->position(), target->position()) < 0.001f;
}

namespace {

// Compares bytes, without tolerance. A false mismatch, such as 0.0 against -0.0, only costs
// working the pose out again. T must be plain data without padding.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Steps first and records afterwards, so a record holds the state at the end of its step. Steps
// outside the record array still move the object but leave no trace.
void BoardObjectBehaviourDynamicMoving::DoFixedUpdateAndRecord(int simulationStep) {
    DoFixedUpdate();
    if (ValidStep(simulationStep)) {
        auto& record = recordInformationDynamicMoving[static_cast<size_t>(simulationStep)];
        engine::Transform* t = transform();
        // Settled once per recording. An unchanged local pose proves an unchanged world pose only
        // if nothing above the object moves, so otherwise each step works its pose out afresh.
        if (simulationStep == 0) movesAlone_ = !MovedByAnother();
        // Waiting at a target it stands as at the step before: that step's pose, not worked out again.
        const engine::Vector3 localPosition = t->localPosition();
        const engine::Quaternion localRotation = t->localRotation();
        // The step check keeps poses from an earlier recording, or from before a gap, from being
        // reused; step 0 is always worked out anew.
        const bool still = movesAlone_ && simulationStep > 0 && poseStep_ == simulationStep - 1 &&
                           t->parent() == poseParent_ && SameBits(localPosition, poseLocalPosition_) &&
                           SameBits(localRotation, poseLocalRotation_);
        if (still) {
            const auto& before = recordInformationDynamicMoving[static_cast<size_t>(poseStep_)];
            record.recordedPosition = before.recordedPosition;
            record.recordedRotation = before.recordedRotation;
        } else {
            record.recordedPosition = t->position();
            record.recordedRotation = t->eulerAngles();
            poseLocalPosition_ = localPosition;
            poseLocalRotation_ = localRotation;
            poseParent_ = t->parent();
        }
        // Advanced on still steps too, so copies chain: step 11 copies 10, then 12 copies 11.
        poseStep_ = simulationStep;
        record.active = active;
        record.doWillTeleport = doWillTeleport;
        record.doTeleport = doTeleport;
    }
    // Cleared even when nothing was recorded, so each notice belongs to one step at most.
    doWillTeleport = false;
    doTeleport = false;
}

// Drawn from the record alone: no timer runs and no random time is drawn, so the replay repeats
// the simulated teleports exactly.
void BoardObjectBehaviourDynamicMoving::ReplaySimulation(int replayStep) {
    if (!ValidStep(replayStep)) return;
    const auto& record = recordInformationDynamicMoving[static_cast<size_t>(replayStep)];
    ApplyPose(record.recordedPosition, record.recordedRotation);
    active = record.active;
    doWillTeleport = record.doWillTeleport;
    doTeleport = record.doTeleport;
    // The model is switched only when visibility changes between steps, not on each one.
    if (active != previousActive) {
        BoardObject* object = parentObject();
        if (BoardObjectModel* model = object ? object->boardObjectModel.Get() : nullptr)
            model->gameObject()->SetActive(active);
    }
    if (doWillTeleport) OnWillTeleportUI();
    if (doTeleport) OnTeleportedUI();
    doWillTeleport = false;
    doTeleport = false;
    previousActive = active;
}

void BoardObjectBehaviourDynamicMoving::OnWillTeleportUI() {
    if (BoardObject* object = parentObject()) object->OnWillTeleport();
}

void BoardObjectBehaviourDynamicMoving::OnTeleportedUI() {
    if (BoardObject* object = parentObject()) object->OnTeleported();
}
