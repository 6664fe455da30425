#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

class Board;

// One physical die, shared by every dice mode. The template lays it out as: rigid body and mesh
// collider on the die's object (tag "Dice"); children 0 to 5 are the face markers, child i at the
// centre of the face of value i + 1; child 6 is the mesh holder carrying the visible mesh, whose
// pips of value i + 1 lie on marker i's face while the holder has no local rotation.
//
// While a throw is computed ahead the dice mode records one entry per hand-made step; the replay
// poses the die from them. The die also reports its contacts and when it comes to rest.
class Dice : public engine::Component, public engine::ContactListener {
public:
    struct RecordedInformation {
        engine::Vector3 recordedPosition;
        engine::Vector3 recordedRotation;  // world Euler angles, degrees
        bool collisionDetected = false;
        engine::Vector3 collisionPoint;

        RecordedInformation() = default;
        RecordedInformation(engine::Vector3 position, engine::Vector3 rotation, bool collision,
                            engine::Vector3 point)
            : recordedPosition(position), recordedRotation(rotation), collisionDetected(collision),
              collisionPoint(point) {}
    };

    static constexpr int maxiterations = 1000;
    static constexpr int kFaceCount = 6;
    static constexpr int kMeshHolderIndex = 6;
    // Start heights of the top-face reading: the die's own, and the throw's after its simulation.
    static constexpr float kRestReadingStartHeight = -5000000.0f;
    static constexpr float kThrowReadingStartHeight = -50000.0f;

    engine::Ref<engine::MeshRenderer> diceRenderer;
    std::shared_ptr<engine::Material> genericMaterial;
    std::shared_ptr<engine::Material> goldenMaterial;
    engine::Ref<engine::ParticleSystem> diceTrail;  // may be absent
    bool diceSleeping = false;
    int diceRoll = 0;
    float topSide = 0.0f;
    engine::Event<Dice*> onDiceStopped;
    engine::Event<Dice*> onDiceCollision;
    // One entry per simulated step, allocated with the die and overwritten by every throw.
    std::array<RecordedInformation, maxiterations> recordInformation{};
    bool collisionDetected = false;
    engine::Vector3 collisionPoint;

    engine::Rigidbody* diceBody() const { return diceBody_.Get(); }
    engine::MeshCollider* diceMeshCollider() const { return diceMeshCollider_.Get(); }
    const std::vector<engine::Ref<engine::GameObject>>& diceFaces() const { return diceFaces_; }
    engine::GameObject* diceMeshHolder() const { return diceMeshHolder_.Get(); }

    // Entry simulationStep (0 to maxiterations - 1) takes the current pose and the contact since
    // the last step, which is then forgotten.
    void RecordSimulation(int simulationStep);
    // Poses the die from entry replayStep without letting physics move it: the body is held
    // kinematic from the first replayed step until the frame in which the last one was shown
    // ends (or, with holdAfterReplay, until ReleaseReplayHold). Plays the recorded contact's effect
    // on board when given, shows the trail at step 1 and hides it at the last step.
    virtual void ReplaySimulation(int replayStep, int totalSimulationSteps, Board* board);
    // Gives the body back to physics (dynamic, at rest) if a replay held it.
    void ReleaseReplayHold();
    bool replayHold() const { return replayHold_; }
    // Keeps the die where the replay's last step put it until ReleaseReplayHold, so nothing that
    // moves on the board afterwards can turn the value it shows.
    bool holdAfterReplay = false;

    // Recolours the trail after the roll multiplier in use and shows or hides it.
    void ShowDiceTrail(bool show);
    // baseColor with hue, saturation and value each scaled by (1 - h), (1 - s), (1 - v); alpha 1.
    static engine::Color ChangeColorsHSV(engine::Color baseColor, float h, float s, float v);
    void SetGenericMaterial();
    void SetGoldenMaterial();

    // The value (1 to 6) of the highest face marker above startHeight, the earlier marker on a tie;
    // 0 when none lies above it. height (when given) receives the kept marker's height.
    int ReadTopFace(float startHeight, float* height = nullptr) const;
    // Degrees between straight up and the face pointing most upwards, from the body's rotation
    // (0 for a die without face markers): near 0 for a die lying flat, about 45 on an edge.
    float TopFaceTilt() const;
    // The outward direction of that face in the world; straight up for a die without markers.
    engine::Vector3 TopFaceDirection() const;
    // Turns the mesh holder so the pips of wanted sit where the face of simulated is; the body is
    // left alone. False (and a warning) when simulated is no face or the die lacks its parts, or
    // when wanted is no face (a value the server must never send).
    bool ShowWantedValue(int simulated, int wanted);

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void StoreContact(const engine::GameObject* other, engine::Vector3 point);

    engine::Ref<engine::Rigidbody> diceBody_;
    engine::Ref<engine::MeshCollider> diceMeshCollider_;
    std::vector<engine::Ref<engine::GameObject>> diceFaces_;
    engine::Ref<engine::GameObject> diceMeshHolder_;
    // The last recorded rotation and its angles; (0, 0, 0, 0) is no rotation, so the first differs.
    engine::Quaternion recordedQuaternion_{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 recordedEuler_;
    bool replayHold_ = false;
    bool replayFinished_ = false;
};
