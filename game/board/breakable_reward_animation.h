#pragma once
#include <memory>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

// The reward popping out of a destroyed breakable: the picture of the reward type the server gave
// it, with an intro burst and a looping effect tinted with the roll multiplier's colour. Its
// animation calls the four effect operations by name.
class BreakableRewardAnimation : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kAnimationState = "BreakableRewardsAnimation";

    BreakableRewardAnimation();

    engine::Ref<engine::ParticleSystem> introParticleSystem;
    engine::Ref<engine::ParticleSystem> loopParticleSystem;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // one per reward type, in type order
    engine::Ref<engine::SpriteRenderer> animatedSprite;
    engine::Ref<engine::Animator> animator;

    void PlayIntroEffect();
    void PlayLoopEffect();
    void StopIntroEffect();
    void StopLoopEffect();
    // The colour with its value (brightness) scaled by 1 - v; alpha 1.
    static engine::Color ChangeColorsHSV(engine::Color color, float v);
};
