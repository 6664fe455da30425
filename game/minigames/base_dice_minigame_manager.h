#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "game/board/model_loader.h"
#include "game/core/debug_logs.h"
#include "game/core/singleton.h"
#include "game/gameplay/dice.h"
#include "game/worlds/world_records.h"

// What the managers of the dice minigames share: the scene's own dice, spawned by address under a
// holder and lined up at their start poses, and a throw made of one angular and one linear impulse
// that the engine's physics then plays out in real time (nothing is computed ahead). A subclass
// decides when a throw is accepted and what its outcome is.
//
// The virtual operations below are the interface the concrete managers override; keep their order.
template <class T>
class BaseDiceMinigameManager : public Singleton<T> {
public:
    // The turn rate cap of a minigame throw, whatever the physics settings say.
    static constexpr float kMaxAngularVelocity = 50.0f;

    engine::Ref<engine::GameObject> dicesHolder;
    WorldPhysicsSettingsData worldPhysicsSettingsData;  // the settings in use
    engine::Vector3 throwForce;
    engine::Vector3 throwTorque;
    // Gap between neighbouring dice, in widths of a die.
    float dicesStartDistance = 2.5f;
    // One die spawned and set up.
    engine::Event<Dice*> OnDiceInstantiateCompletedAction;
    // A throw may be made.
    engine::Event<> OnRollReady;
    // A throw was applied.
    engine::Event<> OnRollStart;

    const std::shared_ptr<const WorldData>& worldData() const { return worldData_; }
    // The spawned dice in the order they arrived.
    const std::vector<engine::Ref<Dice>>& DiceList() const { return dicesList; }

    virtual int dicesCount() const { return 1; }
    virtual void OnDiceStopped(Dice*) {}
    virtual void OnDiceCollision(Dice*) {}
    // Sets a random throw; throws nothing by itself.
    virtual void OnDiceRollTap() {
        SetThrowForce(GetRandomThrowForce());
        SetThrowTorque(GetRandomThrowTorque());
    }
    // Sets the throw of a swipe (unit direction); throws nothing by itself.
    virtual void OnDiceRollJoystick(engine::Vector2 joystickInput) {
        SetThrowForce(GetJoystickThrowForce(joystickInput));
        SetThrowTorque(GetRandomThrowTorque());
    }
    // Without a record the world data goes and the settings in use stay.
    virtual void SetData(std::shared_ptr<const WorldData> newWorldData) {
        worldData_ = std::move(newWorldData);
        if (worldData_) worldPhysicsSettingsData = worldData_->worldPhysicsSettings;
    }
    // Every die back at its start pose, still, with gravity off.
    virtual void ResetDices();
    virtual void ResetDicesPosition();
    // Resets the dice, then throws them.
    virtual void DoDiceRoll();
    virtual void ActivateDiceGravity(Dice* dice, bool active) {
        if (engine::Rigidbody* body = dice ? dice->diceBody() : nullptr) body->SetUseGravity(active);
    }
    virtual void SetThrowForce(engine::Vector3 force) { throwForce = force; }
    virtual void SetThrowTorque(engine::Vector3 torque) { throwTorque = torque; }
    virtual engine::Vector3 GetJoystickThrowForce(engine::Vector2 joystickInput);

    // Destroys the holder's dice and spawns dicesCount() new ones from the address, asynchronously.
    void CreateDices(const std::string& address);
    void OnDiceInstantiated(const ModelInstantiateResult& result, uint64_t generation);
    void SetDicePhysicsSettings(Dice* dice);
    engine::Vector3 GetRandomThrowForce() const {
        return RandomBetween(worldPhysicsSettingsData.minRandomForceValue, worldPhysicsSettingsData.maxRandomForceValue);
    }
    engine::Vector3 GetRandomThrowTorque() const {
        return RandomBetween(worldPhysicsSettingsData.minRandomTorqueValue,
                             worldPhysicsSettingsData.maxRandomTorqueValue);
    }
    void AddForce(Dice* dice) {
        if (engine::Rigidbody* body = dice ? dice->diceBody() : nullptr)
            body->AddForce(throwForce, engine::ForceMode::Impulse);
    }
    void AddTorque(Dice* dice) {
        engine::Rigidbody* body = dice ? dice->diceBody() : nullptr;
        if (!body) return;
        body->SetMaxAngularVelocity(kMaxAngularVelocity);
        body->AddTorque(throwTorque, engine::ForceMode::Impulse);
    }
    void ShowDices(bool show) {
        for (auto& ref : dicesList)
            if (Dice* dice = ref.Get()) dice->gameObject()->SetActive(show);
    }

    // "(x, y)" and "(x, y, z)" with two decimals, as the diagnostic lines show vectors.
    static std::string VectorText(engine::Vector2 v);
    static std::string VectorText(engine::Vector3 v);

protected:
    static engine::Vector3 RandomBetween(engine::Vector3 min, engine::Vector3 max) {
        const float x = engine::Random::Range(min.x, max.x);
        const float y = engine::Random::Range(min.y, max.y);
        const float z = engine::Random::Range(min.z, max.z);
        return {x, y, z};
    }

    std::vector<engine::Ref<Dice>> dicesList;
    std::shared_ptr<const WorldData> worldData_;

private:
    // Spawns of an earlier CreateDices that arrive late are not this set's dice.
    uint64_t spawnGeneration_ = 0;
};

template <class T>
void BaseDiceMinigameManager<T>::CreateDices(const std::string& address) {
    engine::GameObject* holder = dicesHolder.Get();
    if (!worldData_ || !holder) return;
    for (const auto& child : holder->children()) engine::Destroy(child.get());
    dicesList.clear();
    const uint64_t generation = ++spawnGeneration_;
    ModelLoader* loader = ModelLoader::Current();
    if (!loader) return;
    engine::Ref<BaseDiceMinigameManager> self = this;
    for (int i = 0; i < dicesCount(); ++i)
        loader->InstantiateAsync(address, holder, [self, generation](const ModelInstantiateResult& result) {
            if (auto* manager = self.Get()) manager->OnDiceInstantiated(result, generation);
        });
}

template <class T>
void BaseDiceMinigameManager<T>::OnDiceInstantiated(const ModelInstantiateResult& result, uint64_t generation) {
    engine::GameObject* copy = result.Succeeded() ? result.result.Get() : nullptr;
    Dice* dice = copy ? copy->GetComponent<Dice>() : nullptr;
    if (!dice) return;
    if (generation != spawnGeneration_) {
        engine::Destroy(copy);
        return;
    }
    dicesList.emplace_back(dice);
    SetDicePhysicsSettings(dice);
    dice->onDiceStopped.Add(static_cast<BaseDiceMinigameManager*>(this), &BaseDiceMinigameManager::OnDiceStopped);
    dice->onDiceCollision.Add(static_cast<BaseDiceMinigameManager*>(this),
                              &BaseDiceMinigameManager::OnDiceCollision);
    // Every arrival lines up all the dice present so far.
    ResetDices();
    OnDiceInstantiateCompletedAction.Raise(dice);
}

template <class T>
void BaseDiceMinigameManager<T>::SetDicePhysicsSettings(Dice* dice) {
    if (!dice || !worldData_) return;
    const WorldPhysicsSettingsData& settings = worldPhysicsSettingsData;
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

template <class T>
void BaseDiceMinigameManager<T>::ResetDicesPosition() {
    if (!worldData_) return;
    // The row's x comes from the world record itself; height, depth, turn and size from the
    // settings in use (in an ATM scene, the scene's).
    const float n = static_cast<float>(dicesCount());
    const float d = dicesStartDistance;
    const float w = worldData_->worldPhysicsSettings.startScale.x;
    const float p = worldData_->worldPhysicsSettings.startPosition.x;
    const WorldPhysicsSettingsData& s = worldPhysicsSettingsData;
    float x = p - ((n - 1) * w + d * (n - 1) * w) / 2;
    for (auto& ref : dicesList) {
        if (Dice* dice = ref.Get()) {
            engine::Transform* t = dice->transform();
            t->SetPositionAndRotation({x, s.startPosition.y, s.startPosition.z},
                                      engine::Quaternion::Euler(s.startRotation));
            t->SetLocalScale(s.startScale);
        }
        x += w + d * w;
    }
}

template <class T>
void BaseDiceMinigameManager<T>::ResetDices() {
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) dice->ShowDiceTrail(false);
    ResetDicesPosition();
    for (auto& ref : dicesList) {
        Dice* dice = ref.Get();
        engine::Rigidbody* body = dice ? dice->diceBody() : nullptr;
        if (!body) continue;
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
        ActivateDiceGravity(dice, false);
    }
    for (auto& ref : dicesList)
        if (Dice* dice = ref.Get()) dice->ShowDiceTrail(true);
}

template <class T>
void BaseDiceMinigameManager<T>::DoDiceRoll() {
    ResetDices();
    for (auto& ref : dicesList) {
        Dice* dice = ref.Get();
        if (!dice) continue;
        ActivateDiceGravity(dice, true);
        AddTorque(dice);
        AddForce(dice);
    }
    OnRollStart.Raise();
}

template <class T>
engine::Vector3 BaseDiceMinigameManager<T>::GetJoystickThrowForce(engine::Vector2 joystickInput) {
    const WorldPhysicsSettingsData& s = worldPhysicsSettingsData;
    const float up = engine::Random::Range(s.minRandomForceValue.y, s.maxRandomForceValue.y);
    const engine::Vector3 force{joystickInput.x * s.maxRandomForceValue.z, up, joystickInput.y * s.maxRandomForceValue.z};
    DebugLogs::Log("joystickInput = " + VectorText(joystickInput));
    DebugLogs::Log("joystickThrowForce = " + VectorText(force));
    return force;
}

template <class T>
std::string BaseDiceMinigameManager<T>::VectorText(engine::Vector2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

template <class T>
std::string BaseDiceMinigameManager<T>::VectorText(engine::Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}
