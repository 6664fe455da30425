#pragma once
#include <array>

#include "engine/math/vector3.h"
#include "game/board/board_object_behaviour.h"

class Board;

// A behaviour that moves or acts while the dice roll and takes part in the recorded throw. The
// throw sets `state` on every behaviour of its board's registry (Board::boardObjectBehaviourDynamics):
// Simulate while it steps the physics by hand, calling DoFixedUpdateAndRecord(i) after step i;
// ReplaySimulation while it replays, calling ReplaySimulation(i) for i = 1.. the last step; then
// MoveFreely again, in which the behaviour runs DoFixedUpdate at every physics step by itself.
//
// While physics steps by hand (Physics::autoSimulation() false) a behaviour plays nothing the
// player would see: it stores it in the step's record and plays it when the step is replayed.
class BoardObjectBehaviourDynamic : public BoardObjectBehaviour {
public:
    enum class DynamicState { MoveFreely = 0, Simulate = 1, ReplaySimulation = 2 };

    struct RecordedInformation {
        engine::Vector3 recordedPosition;
        engine::Vector3 recordedRotation;  // world Euler angles, degrees
        bool active = false;
    };

    static constexpr int maxiterations = 1000;

    DynamicState state = DynamicState::MoveFreely;
    float currentTimer = 0.0f;
    bool active = false;
    bool previousActive = false;
    // One entry per simulated step, allocated with the behaviour so recording allocates nothing.
    std::array<RecordedInformation, maxiterations> recordInformation{};

    // Stores the parent and joins its board's registry.
    void SetParentObject(BoardObject* parent) override;
    // One step of the behaviour's own motion.
    virtual void DoFixedUpdate() {}
    // DoFixedUpdate, then the object's world pose and `active` into recordInformation[step].
    // Steps outside 0..maxiterations-1 are ignored. An object that nothing can move in a throw (no
    // moving behaviour and no body on it or above it) has its pose taken at step 0 only; later steps
    // carry that pose.
    virtual void DoFixedUpdateAndRecord(int simulationStep);
    // Poses the object from recordInformation[step] (not one that nothing can move: its pose is
    // already the recorded one) and takes its `active`.
    virtual void ReplaySimulation(int replayStep);

    // True while the physics engine steps by itself: live play and the replay.
    static bool IsLive();
    static bool ValidStep(int step) { return step >= 0 && step < maxiterations; }

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

    // The board this behaviour registered with, if any.
    Board* registeredBoard() const;
    // Whether anything but this behaviour can move the object in a throw: a moving behaviour or a
    // body on it or above it.
    bool MovedByAnother() const;
    // Writes the object's pose from a record.
    void ApplyPose(engine::Vector3 position, engine::Vector3 eulerAngles);
    // `active` = value; live and with a model, shows the model for true and hides it for false.
    void SetActiveShown(bool value);

private:
    engine::Ref<Board> registeredBoard_;
    // Taken at the recording's step 0: nothing can move the object, its pose is that of step 0.
    bool fixedPose_ = false;
};
