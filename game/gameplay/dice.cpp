/*
 * Takes a die through a throw that is computed and recorded, the replay of that recording, and the
 * detection of rest. During the computed throw contacts are noted and RecordSimulation stores one
 * entry per step; ReplaySimulation then poses the die from those entries while its body is
 * kinematic, until Update or a caller releases it. The number is read from marker children, whose
 * order gives their value. ShowWantedValue turns the mesh under the die so that another face
 * shows, without altering the path.
 */
#include "game/gameplay/dice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/core/debug_logs.h"
#include "game/player/player_manager.h"

namespace {

constexpr const char* kBoardObjectTag = "BoardObject";

bool IsFace(int value) {
    return value >= 1 && value <= Dice::kFaceCount;
}

bool SameColor(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void Dice::Awake() {
    diceBody_ = GetComponent<engine::Rigidbody>();
    diceMeshCollider_ = GetComponent<engine::MeshCollider>();
    // Child i marks the face worth i + 1, so reordering the children changes what a roll reads.
    // With fewer children the list is shorter and ShowWantedValue refuses to turn the mesh.
    diceFaces_.clear();
    const auto& children = gameObject()->children();
    for (size_t i = 0; i < static_cast<size_t>(kFaceCount) && i < children.size(); ++i)
        diceFaces_.emplace_back(children[i].get());
    if (children.size() > static_cast<size_t>(kMeshHolderIndex))
        diceMeshHolder_ = children[static_cast<size_t>(kMeshHolderIndex)].get();
}

// Rest detection, once a frame.
void Dice::Update() {
    // The frame's physics steps have run: the last replayed pose stood through its step.
    if (replayHold_ && replayFinished_ && !holdAfterReplay) ReleaseReplayHold();
    engine::Rigidbody* body = diceBody();
    if (body && body->IsSleeping()) {
        // diceSleeping still holds the previous frame's state, so this block runs on the change to
        // rest. The event goes out before diceRoll and topSide are updated; when no marker lies
        // above the starting height both keep their old values.
        if (!diceSleeping) {
            onDiceStopped.Raise(this);
            float height = 0;
            if (int value = ReadTopFace(kRestReadingStartHeight, &height)) {
                diceRoll = value;
                topSide = height;
            }
        }
        diceSleeping = true;
        // Keeps a resting die pressed onto what it lies on.
        body->AddForce({0, -1, 0});
    } else {
        diceSleeping = false;
    }
}

void Dice::OnCollisionEnter(const engine::Collision& collision) {
    onDiceCollision.Raise(this);
    if (collision.contactCount() > 0)
        StoreContact(collision.gameObject(), collision.GetContact(0).point);
    else
        StoreContact(collision.gameObject(), transform()->position());
}

void Dice::OnTriggerEnter(engine::Collider* other) {
    onDiceCollision.Raise(this);
    if (other) StoreContact(other->gameObject(), other->ClosestPointOnBounds(transform()->position()));
}

// Only a contact of the computed throw with a board object is kept for the replay.
void Dice::StoreContact(const engine::GameObject* other, engine::Vector3 point) {
    // With automatic simulation on, as in normal play, contacts stop here after their event was
    // raised. Of several contacts between two recorded steps the last one is kept.
    if (engine::Physics::autoSimulation() || !other || other->tag != kBoardObjectTag) return;
    collisionDetected = true;
    collisionPoint = point;
}

void Dice::RecordSimulation(int simulationStep) {
    if (simulationStep < 0 || simulationStep >= maxiterations) return;
    // The body's pose is the die's world pose after a step, without walking up the parents.
    const engine::Rigidbody* body = diceBody();
    const engine::Vector3 position = body ? body->position() : transform()->position();
    const engine::Quaternion rotation = body ? body->rotation() : transform()->rotation();
    // A die at rest keeps its rotation for many steps: its angles are worked out once.
    if (std::memcmp(&rotation, &recordedQuaternion_, sizeof rotation) != 0) {
        recordedEuler_ = rotation.EulerAngles();
        // Stored together with the angles: the two must stay a pair, or a later step would reuse
        // angles of another rotation.
        recordedQuaternion_ = rotation;
    }
    recordInformation[static_cast<size_t>(simulationStep)] =
        RecordedInformation(position, recordedEuler_, collisionDetected, collisionPoint);
    // Cleared after each entry, so one contact plays its effect at one replay step only.
    collisionDetected = false;
    collisionPoint = engine::Vector3::Zero();
}

void Dice::ReplaySimulation(int replayStep, int totalSimulationSteps, Board* board) {
    if (replayStep < 0 || replayStep >= maxiterations) return;
    const RecordedInformation& entry = recordInformation[static_cast<size_t>(replayStep)];
    // A dynamic body posed by hand would still fall and be pushed within the step that follows,
    // and its contacts would no longer be those of the recording.
    if (engine::Rigidbody* body = diceBody(); body && !body->isKinematic()) {
        // Cleared while the body is still dynamic, so no old motion is left to resume when
        // ReleaseReplayHold lets it go.
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
        body->SetIsKinematic(true);
        replayHold_ = true;
    }
    transform()->SetPositionAndRotation(entry.recordedPosition, engine::Quaternion::Euler(entry.recordedRotation));
    if (entry.collisionDetected && board) board->PlayDiceCollisionEffect(entry.collisionPoint);
    if (replayStep == 1)
        ShowDiceTrail(true);
    else if (replayStep == totalSimulationSteps)
        ShowDiceTrail(false);
    // Written at each step, so a new replay withdraws the end of the last one. With 120 steps it
    // turns true at step 120, and Update then releases the hold unless holdAfterReplay is set.
    replayFinished_ = replayStep >= totalSimulationSteps;
}

void Dice::ReleaseReplayHold() {
    if (!replayHold_) return;
    replayHold_ = false;
    if (engine::Rigidbody* body = diceBody()) body->SetIsKinematic(false);
}

// h, s and v are the shares to take away, from 0 to 1: v = 0.3 turns a value of 0.8 into 0.56. The
// result is opaque whatever the base's alpha.
engine::Color Dice::ChangeColorsHSV(engine::Color baseColor, float h, float s, float v) {
    float hue = 0, saturation = 0, value = 0;
    engine::Color::RGBToHSV(baseColor, hue, saturation, value);
    engine::Color color = engine::Color::HSVToRGB(hue * (1 - h), saturation * (1 - s), value * (1 - v));
    color.a = 1;
    return color;
}

// Recolours the trail on hiding as well as on showing. Without a player manager the base is white
// and the darker tone a grey of 0.7.
void Dice::ShowDiceTrail(bool show) {
    engine::ParticleSystem* trail = diceTrail.Get();
    if (!trail) return;
    const PlayerManager* player = PlayerManager::Instance();
    const engine::Color base = player ? player->GetCurrentRollMultiplierDarkColor() : engine::Color::White();
    const engine::Color darker = ChangeColorsHSV(base, 0, 0, 0.3f);
    trail->main.startColor = engine::MinMaxGradient(base);
    trail->colorOverLifetime.color = engine::MinMaxGradient(darker);
    for (const auto& child : trail->gameObject()->children()) {
        auto* system = child->GetComponent<engine::ParticleSystem>();
        if (!system) continue;
        const engine::MinMaxGradient current = system->main.startColor;
        engine::Color min = base, max = darker;
        if (current.mode == engine::ParticleSystemGradientMode::TwoColors) {
            // A white end stays white: that child is meant to flash.
            if (SameColor(current.colorMin, engine::Color::White())) min = engine::Color::White();
            if (SameColor(current.colorMax, engine::Color::White())) max = engine::Color::White();
        }
        system->main.startColor = engine::MinMaxGradient(min, max);
    }
    trail->gameObject()->SetActive(show);
}

void Dice::SetGenericMaterial() {
    if (auto* renderer = diceRenderer.Get(); renderer && genericMaterial) renderer->material = genericMaterial;
}

void Dice::SetGoldenMaterial() {
    if (auto* renderer = diceRenderer.Get(); renderer && goldenMaterial) renderer->material = goldenMaterial;
}

int Dice::ReadTopFace(float startHeight, float* height) const {
    int value = 0;
    // Only markers strictly above startHeight count, and on equal heights the lower face number
    // wins. A result of 0 means none did, and height is then left untouched.
    float best = startHeight;
    for (size_t i = 0; i < diceFaces_.size(); ++i) {
        const engine::GameObject* marker = diceFaces_[i].Get();
        if (!marker) continue;
        const float y = marker->transform()->position().y;
        if (y > best) {
            best = y;
            value = static_cast<int>(i) + 1;
        }
    }
    if (value && height) *height = best;
    return value;
}

engine::Vector3 Dice::TopFaceDirection() const {
    const engine::Rigidbody* body = diceBody();
    const engine::Quaternion rotation = body ? body->rotation() : transform()->rotation();
    engine::Vector3 best = engine::Vector3::Up();
    bool found = false;
    for (const auto& ref : diceFaces_) {
        const engine::GameObject* marker = ref.Get();
        if (!marker) continue;
        const engine::Vector3 local = marker->transform()->localPosition();
        const float length = local.Magnitude();
        if (length <= 0) continue;
        const engine::Vector3 direction = rotation * (local / length);
        // The first marker must replace the default, whose y of 1 no other direction could exceed.
        if (!found || direction.y > best.y) best = direction;
        found = true;
    }
    return best;
}

float Dice::TopFaceTilt() const {
    // Rounding can push y slightly past 1, where acos gives NaN. A y of 1 gives 0 degrees, 0.5
    // gives 60.
    return std::acos(std::clamp(TopFaceDirection().y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

bool Dice::ShowWantedValue(int simulated, int wanted) {
    engine::GameObject* holder = diceMeshHolder();
    const bool complete = holder && diceFaces_.size() >= static_cast<size_t>(kFaceCount);
    if (!IsFace(simulated) || !complete) {
        DebugLogs::LogWarning("WARNING: Dice " + gameObject()->name +
                              " did not finish the simulation! Most likely it fell of the board/disappeared. "
                              "Did you add to much force to it?");
        return false;
    }
    if (!IsFace(wanted)) {
        DebugLogs::LogWarning("[dice] wanted value " + std::to_string(wanted) + " for " + gameObject()->name +
                              " is no face; the simulated face stays");
        return false;
    }
    // With simulated 3 and wanted 5, from is marker 5 and to is marker 3: the mesh turns so that
    // its 5 points where the 3 landed.
    const engine::GameObject* from = diceFaces_[static_cast<size_t>(wanted - 1)].Get();
    const engine::GameObject* to = diceFaces_[static_cast<size_t>(simulated - 1)].Get();
    if (!from || !to) return false;
    // Set from identity rather than added to the current rotation, so repeated calls do not pile
    // up, and equal values give no turn.
    holder->transform()->SetLocalRotation(
        engine::Quaternion::Identity() *
        engine::Quaternion::FromToRotation(from->transform()->localPosition(),
                                           to->transform()->localPosition()));
    return true;
}
