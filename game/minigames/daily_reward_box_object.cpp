/*
 * Turns dice hits into damage levels, pictures and finally the breaking of a reward box. The box
 * data must be set before CreateObject(), which shows the picture at once and attaches the 3D
 * model when its load ends. The model's DamageableCollider points back to the box, and OnCollide()
 * counts the hits and reports to DailyRewardManager.
 */
#include "game/minigames/daily_reward_box_object.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/board/damageable_collider.h"
#include "game/board/model_loader.h"
#include "game/core/utils.h"
#include "game/minigames/daily_reward_manager.h"

void DailyRewardBoxObject::Start() {
    destroyed = false;
    currentDamage = 0;
    currentHitCount = 0;
    ShowDamageSprite();
}

void DailyRewardBoxObject::CreateObject() {
    object3D.Reset();
    if (!objectData) return;
    ShowDamageSprite();
    if (auto* renderer = spriteRenderer.Get()) {
        renderer->transform()->SetLocalPosition(objectData->asset2DPos);
        renderer->transform()->SetLocalScale(objectData->asset2DScale);
    }
    ModelLoader* loader = ModelLoader::Current();
    if (!loader || objectData->asset3DAddress.empty()) return;
    // The load can finish after the box is gone, so the callback goes through a Ref and does
    // nothing once that is empty.
    engine::Ref<DailyRewardBoxObject> self = this;
    loader->InstantiateAsync(objectData->asset3DAddress, asset3DHolder.Get() ? asset3DHolder.Get() : gameObject(),
                             [self](const ModelInstantiateResult& result) {
                                 if (auto* box = self.Get()) box->OnModelLoaded(result);
                             });
}

void DailyRewardBoxObject::OnModelLoaded(const ModelInstantiateResult& result) {
    engine::GameObject* model = result.Succeeded() ? result.result.Get() : nullptr;
    if (!model || !objectData) return;
    object3D = model;
    engine::Transform* t = model->transform();
    t->SetLocalPosition(objectData->asset3DPos);
    t->SetLocalRotation(engine::Quaternion::Euler(objectData->asset3DRotation));
    t->SetLocalScale(objectData->asset3DScale);
    model->AddComponent<DamageableCollider>()->parentObject = this;
}

void DailyRewardBoxObject::ShowDamageSprite() {
    auto* renderer = spriteRenderer.Get();
    if (!renderer || !objectData || objectData->asset2DAddress.empty()) return;
    const auto& sprites = objectData->asset2DAddress;
    // Damage is raised to at least 0 before the unsigned cast, then capped at the last picture:
    // with 3 sprites, damage 5 shows index 2.
    const size_t index = std::min(static_cast<size_t>(std::max(currentDamage, 0)), sprites.size() - 1);
    StartCoroutine(Utils::LoadSpriteOnSpriteRenderer(renderer, sprites[index]));
}

void DailyRewardBoxObject::OnCollide(engine::Vector3 point) {
    if (destroyed) return;
    if (auto* manager = DailyRewardManager::Instance()) {
        manager->PlayDiceCollisionEffect(point);
        manager->OnObjectCollision();
    }
    if (!objectData) return;
    // With maxHitCount 3, hits one and two end here; the third raises the damage and restarts the
    // count.
    if (++currentHitCount < objectData->maxHitCount) return;
    ++currentDamage;
    currentHitCount = 0;
    // Levels start at 0, so a maxStrength of 4 breaks the box at level 3. From then on the
    // destroyed flag makes OnCollide() ignore hits, so the break is reported once.
    const bool broken = currentDamage >= objectData->maxStrength - 1;
    if (broken) {
        currentDamage = objectData->maxStrength - 1;
        destroyed = true;
    }
    ShowDamageSprite();
    if (broken) OnDestroyEffect();
}

void DailyRewardBoxObject::OnDestroyEffect() {
    if (auto* effect = destroyEffect.Get()) {
        effect->gameObject()->SetActive(true);
        effect->Play();
    }
    if (auto* manager = DailyRewardManager::Instance()) manager->OnObjectDestroyed();
}
