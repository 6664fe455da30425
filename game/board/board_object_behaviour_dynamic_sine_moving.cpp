/*
 * Splits the motion in two: pos glides horizontally towards the target, and the transform is set
 * to pos plus a sine offset along axis. The base class keeps the waiting, teleporting and
 * recording, and calls the overrides here to move, test arrival and restart. Since pos and not the
 * transform carries the progress, it must be reset whenever the mover is placed elsewhere.
 */
#include "game/board/board_object_behaviour_dynamic_sine_moving.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {
engine::Vector3 Horizontal(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

const BoardObjectBehaviourDynamicMovingData* BoardObjectBehaviourDynamicSineMoving::movingData() const {
    return behaviourData ? &*behaviourData : nullptr;
}

void BoardObjectBehaviourDynamicSineMoving::SetData(const BoardObjectBehaviourDynamicSineMovingData& data) {
    // Stored before the base call, which reads it back through the overridden movingData().
    behaviourData = data;
    BoardObjectBehaviourDynamicMoving::SetData(data);
    // Raised before pos is taken, so the swing centres one magnitude above the start: with a
    // vertical axis and magnitude 0.5 it runs from 0 to 1 above it.
    RaiseByMagnitude();
    pos = transform()->position();
    axis = transform()->up();
    moveDir = HorizontalDirectionToTarget(pos);
    currentMoveTime = 0.0f;
}

void BoardObjectBehaviourDynamicSineMoving::RaiseByMagnitude() {
    if (!behaviourData) return;
    transform()->SetPosition(transform()->position() + engine::Vector3::Up() * behaviourData->magnitude);
}

engine::Vector3 BoardObjectBehaviourDynamicSineMoving::HorizontalDirectionToTarget(
    engine::Vector3 from) const {
    engine::Transform* target = CurrentTarget();
    if (!target) return engine::Vector3::Zero();
    return Horizontal(target->position() - from).Normalized();
}

void BoardObjectBehaviourDynamicSineMoving::DoMove() {
    engine::Transform* target = CurrentTarget();
    if (!behaviourData || !target) return;
    const float dt = engine::Time::FixedDeltaTime();
    currentMoveTime += dt;
    const float advance = behaviourData->speed * dt;
    const engine::Vector3 goal = target->position();
    // The last stretch snaps to the target, as a full step along the fixed moveDir would pass it:
    // with 0.03 left and an advance of 0.04, x and z are simply copied.
    if (Horizontal(goal - pos).Magnitude() <= advance) {
        pos.x = goal.x;
        pos.z = goal.z;
    } else {
        pos = pos + moveDir * advance;
    }
    transform()->SetPosition(
        pos + axis * (std::sin(currentMoveTime * behaviourData->frequency) * behaviourData->magnitude));
}

bool BoardObjectBehaviourDynamicSineMoving::TargetReached() {
    engine::Transform* target = CurrentTarget();
    if (!target) return false;
    // Height is dropped because the bobbing keeps the mover off the target's own height.
    currentPos = Horizontal(transform()->position());
    targetPos = Horizontal(target->position());
    return engine::Vector3::Distance(currentPos, targetPos) < 0.001f;
}

// The jump put the mover at the target's bare height, so it is raised again and the sine restarts
// from zero, as in SetData.
void BoardObjectBehaviourDynamicSineMoving::OnTeleported() {
    RaiseByMagnitude();
    pos = transform()->position();
    moveDir = HorizontalDirectionToTarget(pos);
    currentMoveTime = 0.0f;
}

void BoardObjectBehaviourDynamicSineMoving::OnTargetChanged() {
    moveDir = HorizontalDirectionToTarget(transform()->position());
}
