#pragma once
#include <cstdint>
#include <memory>

#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/minigame_hooks.h"
#include "game/minigames/daily_reward_records.h"

struct ModelInstantiateResult;

// A box of the daily-reward board, worn down by the dice that hit it: every maxHitCount hits take it
// one damage level further (with the picture of that level), and it breaks on reaching the last.
class DailyRewardBoxObject : public engine::Component, public DamageableObject {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::GameObject> asset3DHolder;
    engine::Ref<engine::ParticleSystem> destroyEffect;
    std::shared_ptr<const DailyRewardBoxObjectData> objectData;
    int32_t currentDamage = 0;
    int32_t currentHitCount = 0;
    bool destroyed = false;
    engine::Ref<engine::GameObject> object3D;

    void SetData(std::shared_ptr<const DailyRewardBoxObjectData> data) { objectData = std::move(data); }
    // The picture of the current level and the 3D model, which loads later.
    void CreateObject();
    // A die hit the box at that point.
    void OnCollide(engine::Vector3 point) override;
    void ShowDamageSprite();

protected:
    void Start() override;

private:
    void OnModelLoaded(const ModelInstantiateResult& result);
    void OnDestroyEffect();
};
