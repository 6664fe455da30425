/*
 * Tints two particle systems and their child systems with the roll multiplier's dark colour, then
 * plays them. The constructor registers the four operations under the names that the animation
 * calls. Starting the loop also ends the intro and switches the animator off. The colour is read
 * anew on each play call, and an operation whose particle system is missing leaves that effect
 * alone.
 */
#include "game/board/breakable_reward_animation.h"

#include "engine/core/game_object.h"
#include "game/board/board_player_state.h"

namespace {

bool IsWhite(const engine::Color& c) {
    return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
}

template <class Visit>
void ForEachChildSystem(engine::ParticleSystem& system, Visit&& visit) {
    for (auto& child : system.gameObject()->children())
        if (auto* childSystem = child->GetComponent<engine::ParticleSystem>()) visit(*childSystem);
}

}  // namespace

BreakableRewardAnimation::BreakableRewardAnimation() {
    AddAnimationEvent("PlayIntroEffect", &BreakableRewardAnimation::PlayIntroEffect);
    AddAnimationEvent("PlayLoopEffect", &BreakableRewardAnimation::PlayLoopEffect);
    AddAnimationEvent("StopIntroEffect", &BreakableRewardAnimation::StopIntroEffect);
    AddAnimationEvent("StopLoopEffect", &BreakableRewardAnimation::StopLoopEffect);
}

// Hue and saturation stay as they are: with v at 0.3, (0.8, 0.4, 0) becomes (0.56, 0.28, 0), and
// the incoming alpha is dropped.
engine::Color BreakableRewardAnimation::ChangeColorsHSV(engine::Color color, float v) {
    float h = 0, s = 0, value = 0;
    engine::Color::RGBToHSV(color, h, s, value);
    engine::Color result = engine::Color::HSVToRGB(h, s, value * (1.0f - v));
    result.a = 1.0f;
    return result;
}

void BreakableRewardAnimation::PlayIntroEffect() {
    engine::ParticleSystem* system = introParticleSystem.Get();
    if (!system) return;
    const engine::Color c = BoardPlayerState::CurrentRollMultiplierDarkColor();
    system->main.startColor = c;
    ForEachChildSystem(*system, [&](engine::ParticleSystem& child) {
        child.main.startColor = engine::MinMaxGradient(ChangeColorsHSV(c, 0.3f), c);
    });
    if (!system->isPlaying()) system->Play();
}

void BreakableRewardAnimation::PlayLoopEffect() {
    // Comes before the null check below, so the animator and the intro stop even when there is no
    // loop system.
    if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
    StopIntroEffect();
    engine::ParticleSystem* system = loopParticleSystem.Get();
    if (!system) return;
    const engine::Color c = BoardPlayerState::CurrentRollMultiplierDarkColor();
    system->main.startColor = c;
    ForEachChildSystem(*system, [&](engine::ParticleSystem& child) {
        // Decided from the child's present colour, before it is overwritten: a single pure white
        // takes the full tint, while another colour or a gradient takes the shade 30% darker.
        const auto& current = child.main.startColor;
        const bool white =
            current.mode == engine::ParticleSystemGradientMode::Color && IsWhite(current.color);
        child.main.startColor = white ? c : ChangeColorsHSV(c, 0.3f);
    });
    if (!system->isPlaying()) system->Play();
}

void BreakableRewardAnimation::StopIntroEffect() {
    if (engine::ParticleSystem* system = introParticleSystem.Get(); system && system->isPlaying())
        system->Stop();
}

void BreakableRewardAnimation::StopLoopEffect() {
    if (engine::ParticleSystem* system = loopParticleSystem.Get(); system && system->isPlaying())
        system->Stop();
}
