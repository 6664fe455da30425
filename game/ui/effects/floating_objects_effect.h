#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/ui/effects/floating_object.h"

// A group of icons that fly from a start point to a target: after a delay they spawn (with a burst
// and the amount shown), leave one after another and run an action as each one lands; the last
// landing runs the done actions and hides the effect. Icons are made once and reused by later runs.
//
// The spawn animation (spawnEvent, usually playing a state of the effect's animator) calls the
// animation events "PlaySpawnParticleEffect", "SetAmountText" and "StartMovingObjects".
class FloatingObjectsEffect : public engine::Component, public engine::AnimationEventReceiver {
public:
    FloatingObjectsEffect();

    engine::ObjectTemplate floatingObjectTemplate;
    engine::Ref<engine::Transform> floatingObjectsHolder;
    std::vector<engine::Ref<FloatingObject>> floatingObjects;
    // Icon i leaves i times this many seconds after the start.
    float objectsMoveStartDelay = 0.1f;
    engine::Ref<engine::ParticleSystem> spawnParticleEffect;
    engine::Ref<engine::Text> tokensAmountText;
    engine::UIEvent<> spawnEvent;

    int amount = 0;
    int amountForText = 0;
    engine::UIEvent<> OnEffectDoneAction;
    float effectDelay = 0;
    engine::Vector3 startPos;
    engine::Vector3 targetPos;
    bool started = false;
    float effectTimer = 0;
    engine::UIEvent<> onTargetReachedAction;
    std::shared_ptr<engine::Sprite> iconSprite;

    void OnEffectStart(int newAmount, engine::Vector3 newStartPos, engine::Vector3 newTargetPos,
                       std::function<void()> newOnTargetReached, std::function<void()> newOnEffectDone,
                       std::shared_ptr<engine::Sprite> newIconSprite, float newEffectDelay);
    // The run's total length in seconds.
    virtual float GetEffectDuration() const;
    float GetObjectsMovementDuration(engine::Vector3 start, engine::Vector3 target) const;
    void SetObjectsVisible(bool visible);
    void SetObjectsAtPosition(engine::Vector3 start, engine::Vector3 target);
    void StartMovingObjects();
    void OnEffectDone();
    void PlaySpawnParticleEffect();
    void SetAmountText();
    static engine::Color ChangeHSVColorValue(engine::Color color, float v);

protected:
    void Awake() override;
    void Update() override;

    // Makes the icons a run of `amount` needs and hides the ones beyond it.
    void PrepareObjects();
    void ReplaceActions(std::function<void()> newOnTargetReached, std::function<void()> newOnEffectDone);
    // When the animator's first clip whose lower-case name contains the given text calls
    // "StartMovingObjects"; 0 without one.
    float SpawnEventTime(const char* clipNamePart) const;

    engine::Ref<engine::Animator> animator;

private:
    // The icons armed by the last SetObjectsAtPosition; the done actions ride on the last of them.
    int armedCount_ = 0;
};
