#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/worlds/world_records.h"

// Travels from target to target (children of the board's targets holder, by index), waiting at
// each; with teleportToStart it vanishes after the last one and reappears on the first after a
// random time, drawn while simulating and replayed from the record.
class BoardObjectBehaviourDynamicMoving : public BoardObjectBehaviourDynamic {
public:
    struct RecordedInformationDynamicMoving {
        engine::Vector3 recordedPosition;
        engine::Vector3 recordedRotation;
        bool active = false;
        bool doWillTeleport = false;
        bool doTeleport = false;
    };

    static constexpr int maxiterations = 1000;

    std::optional<BoardObjectBehaviourDynamicMovingData> behaviourData;
    int currentTargetIndex = 0;
    std::vector<engine::Ref<engine::Transform>> targets;
    bool willTeleport = false;
    bool teleporting = false;
    bool doWillTeleport = false;
    bool doTeleport = false;
    std::array<RecordedInformationDynamicMoving, maxiterations> recordInformationDynamicMoving{};

    BoardObjectBehaviourDynamicMoving();

    virtual void SetData(const BoardObjectBehaviourDynamicMovingData& data);
    void DoFixedUpdate() override;
    void DoFixedUpdateAndRecord(int simulationStep) override;
    void ReplaySimulation(int replayStep) override;

protected:
    virtual void DoMove();
    virtual bool TargetReached();
    virtual void OnWillTeleportUI();
    virtual void OnTeleportedUI();
    virtual void OnTeleported() {}
    virtual void OnTargetChanged() {}

    // The moving parameters in use (the sine mover's record serves as its moving record).
    virtual const BoardObjectBehaviourDynamicMovingData* movingData() const;
    void SetTargets();
    // On the first target, heading for the second when there is one.
    void PlaceOnFirstTarget();
    engine::Transform* CurrentTarget() const;

private:
    // For a mover standing still through steps of a recording: its local pose and parent at the
    // step it last worked out its world pose, and that step.
    bool movesAlone_ = false;
    int poseStep_ = -1;
    engine::Vector3 poseLocalPosition_;
    engine::Quaternion poseLocalRotation_;
    const engine::Transform* poseParent_ = nullptr;
};
