/*
 * Registers one callback for the app's animation phase and, from it, steps the listed animators
 * before the particle systems, giving each scaled or unscaled time by its own setting. The lists
 * hold Ref handles, so an entry whose object is gone tests as null, is skipped, and is erased at
 * the end of the tick.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/app.h"

namespace engine {

AnimationSystem::AnimationSystem(App& app) {
    app.AddSystem(App::Phase::Animation, [this](float dt, float unscaledDt) { Tick(dt, unscaledDt); });
}

void AnimationSystem::Add(Animator* animator) {
    animators_.emplace_back(animator);
}
void AnimationSystem::Add(ParticleSystem* system) {
    particles_.emplace_back(system);
}

void AnimationSystem::Tick(float dt, float unscaledDt) {
    // Ones made during the tick start next frame.
    const size_t animators = animators_.size();
    // Indexed rather than iterated, since an Add made by a callback can reallocate the vector.
    for (size_t i = 0; i < animators; ++i) {
        Animator* a = animators_[i].Get();
        if (a && a->isActiveAndEnabled())
            a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
    }
    const size_t systems = particles_.size();
    for (size_t i = 0; i < systems; ++i) {
        ParticleSystem* p = particles_[i].Get();
        if (p && p->gameObject() && p->gameObject()->activeInHierarchy())
            p->Advance(p->main.useUnscaledTime ? unscaledDt : dt);
    }
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
}

}  // namespace engine
