/*
 * Records an object's pose and active flag for each step of a simulated throw and puts them back
 * during the replay. SetParentObject enters the behaviour in its board's registry, and OnDestroy
 * takes it out. FixedUpdate moves it only in MoveFreely, so a throw that drives the steps does not
 * move it twice. Recording has to begin at step 0, where fixedPose_ is decided for the later steps
 * and the replay.
 */
#include "game/board/board_object_behaviour_dynamic.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"
#include "game/board/board_object_model.h"

bool BoardObjectBehaviourDynamic::IsLive() {
    return engine::Physics::autoSimulation();
}

Board* BoardObjectBehaviourDynamic::registeredBoard() const {
    return registeredBoard_.Get();
}

void BoardObjectBehaviourDynamic::SetParentObject(BoardObject* parent) {
    BoardObjectBehaviour::SetParentObject(parent);
    Board* board = parent ? parent->board.Get() : nullptr;
    // Setting the same board again does not register twice, and a parent without a board leaves an
    // earlier registration in place.
    if (!board || registeredBoard_ == board) return;
    if (Board* old = registeredBoard_.Get()) old->UnregisterDynamicBehaviour(this);
    board->RegisterDynamicBehaviour(this);
    registeredBoard_ = board;
}

void BoardObjectBehaviourDynamic::FixedUpdate() {
    if (state == DynamicState::MoveFreely) DoFixedUpdate();
}

void BoardObjectBehaviourDynamic::OnDestroy() {
    if (Board* board = registeredBoard_.Get()) board->UnregisterDynamicBehaviour(this);
    registeredBoard_.Reset();
}

void BoardObjectBehaviourDynamic::DoFixedUpdateAndRecord(int simulationStep) {
    // The motion runs even for a step beyond the array: step 1000 still moves the object but is
    // not recorded.
    DoFixedUpdate();
    if (!ValidStep(simulationStep)) return;
    auto& record = recordInformation[static_cast<size_t>(simulationStep)];
    if (simulationStep == 0) fixedPose_ = !MovedByAnother();
    if (simulationStep == 0 || !fixedPose_) {
        record.recordedPosition = transform()->position();
        record.recordedRotation = transform()->eulerAngles();
    } else {
        // Step 7 of an unmoved object, for example, copies the pose of entry 0, while its active
        // flag is still its own.
        record.recordedPosition = recordInformation[0].recordedPosition;
        record.recordedRotation = recordInformation[0].recordedRotation;
    }
    record.active = active;
}

void BoardObjectBehaviourDynamic::ReplaySimulation(int replayStep) {
    if (!ValidStep(replayStep)) return;
    const auto& record = recordInformation[static_cast<size_t>(replayStep)];
    // Written back, the pose of an object nothing moves would only come out of its round trip
    // through the parents a bit off.
    if (!fixedPose_) ApplyPose(record.recordedPosition, record.recordedRotation);
    active = record.active;
}

bool BoardObjectBehaviourDynamic::MovedByAnother() const {
    for (const engine::GameObject* go = gameObject(); go; go = go->parent())
        for (const auto& component : go->components()) {
            const engine::Component* c = component.get();
            // The behaviour asking is left out, so a moving behaviour does not count itself.
            // Destroyed components are passed over too.
            if (c != this && !c->IsDestroyed() &&
                (dynamic_cast<const BoardObjectBehaviourDynamicMoving*>(c) || dynamic_cast<const engine::Rigidbody*>(c)))
                return true;
        }
    return false;
}

void BoardObjectBehaviourDynamic::ApplyPose(engine::Vector3 position, engine::Vector3 eulerAngles) {
    transform()->SetPositionAndRotation(position, engine::Quaternion::Euler(eulerAngles));
}

void BoardObjectBehaviourDynamic::SetActiveShown(bool value) {
    active = value;
    // In a simulated step only the flag changes, and it reaches the player through the step's
    // record.
    if (!IsLive()) return;
    BoardObject* parent = parentObject();
    if (BoardObjectModel* model = parent ? parent->boardObjectModel.Get() : nullptr)
        model->gameObject()->SetActive(value);
}
