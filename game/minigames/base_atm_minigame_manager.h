#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/global_enums.h"
#include "game/core/utils.h"
#include "game/minigames/atm_object.h"
#include "game/minigames/atm_world_data_so.h"
#include "game/minigames/base_dice_minigame_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/scene_loader_with_transition.h"
#include "game/ui/ui_manager.h"

// What the ATM scenes share on top of the dice: the world's background and floor pictures, the
// terrain colliders with their surfaces, the scene's own physics settings, the ATM, the close of the
// overlay that brought the player here, and the way back to the world.
template <class T>
class BaseATMMinigameManager : public BaseDiceMinigameManager<T> {
public:
    using Base = BaseDiceMinigameManager<T>;

    // Its direct children carry the terrain colliders.
    engine::Ref<engine::GameObject> boardCollidersHolder;
    engine::Ref<engine::MeshRenderer> backgroundRenderer;
    engine::Ref<engine::MeshRenderer> floorRenderer;
    std::vector<engine::Ref<engine::Collider>> terrainColliderList;
    std::shared_ptr<const ATMWorldDataSO> worldSettings;
    engine::Ref<ATMObject> atmObject;
    engine::Ref<SceneLoaderWithTransition> sceneLoaderWithTransition;

    // The entered world's record, then the scene's physics settings in use: the row's x stays the
    // world's (see ResetDicesPosition).
    void SetData(std::shared_ptr<const WorldData> newWorldData) override {
        Base::SetData(std::move(newWorldData));
        if (worldSettings) this->worldPhysicsSettingsData = worldSettings->ATMWorldPhysicsSettings;
    }
    // Every reset, also a die's arrival and a throw's, tells the screens a throw may be made.
    void ResetDices() override {
        Base::ResetDices();
        this->OnRollReady.Raise();
    }
    // Sideways and up from the swipe, forward at random: always the scene's settings.
    engine::Vector3 GetJoystickThrowForce(engine::Vector2 joystickInput) override {
        const WorldPhysicsSettingsData& s =
            worldSettings ? worldSettings->ATMWorldPhysicsSettings : this->worldPhysicsSettingsData;
        const float forward = engine::Random::Range(s.minRandomForceValue.z, s.maxRandomForceValue.z);
        return {joystickInput.x * s.maxRandomForceValue.x, joystickInput.y * s.maxRandomForceValue.y, forward};
    }

    virtual void CreateWorld() {
        if (!this->worldData_) return;
        SetWorldAssets();
        GetColliders();
        SetPhysicsSettings();
        this->CreateDices(this->worldData_->worldAssetsATM.attackDiceAssetAddress);
        ResetDices();
        // The dice that arrive later show as they come.
        this->ShowDices(false);
    }

    // Back to the entered world on its gameplay screen, or to the game menu when the minigame was
    // reached from there. A plain load, without the overlay.
    virtual void GoBackToWorldScene() {
        auto* player = PlayerManager::Instance();
        auto* ui = UIManager::Instance();
        if (player && !player->enteredWorldId.empty()) {
            if (ui) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Gameplay);
            engine::SceneManager::LoadScene(player->enteredWorldId);
            return;
        }
        if (ui) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::MainMenu);
        engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu)));
    }

    void SetWorldAssets() {
        if (!this->worldData_) return;
        const ATMWorldAssetsData& assets = this->worldData_->worldAssetsATM;
        if (auto* background = backgroundRenderer.Get())
            this->StartCoroutine(Utils::LoadMaterialOnSpriteRenderer(background, assets.backgroundAssetAddress));
        if (auto* floor = floorRenderer.Get())
            this->StartCoroutine(Utils::LoadMaterialOnSpriteRenderer(floor, assets.floorAssetAddress));
    }
    void GetColliders() {
        terrainColliderList.clear();
        engine::GameObject* holder = boardCollidersHolder.Get();
        if (!holder) return;
        for (const auto& child : holder->children())
            if (auto* collider = child->GetComponent<engine::Collider>()) terrainColliderList.emplace_back(collider);
    }
    void SetPhysicsSettings() {
        if (!worldSettings) return;
        const WorldPhysicsSettingsData& s = worldSettings->ATMWorldPhysicsSettings;
        for (auto& ref : terrainColliderList) {
            engine::Collider* collider = ref.Get();
            if (!collider || !collider->sharedMaterial()) continue;
            engine::PhysicMaterial* material = collider->material();
            material->dynamicFriction = s.surfaceDynamicFriction;
            material->staticFriction = s.surfaceStaticFriction;
            material->bounciness = s.surfaceBounciness;
        }
    }

protected:
    // The scene has started: the overlay that covered the passage closes. Subclasses run this first.
    void Start() override {
        if (auto* loader = sceneLoaderWithTransition.Get()) loader->EndTransition();
    }
};
