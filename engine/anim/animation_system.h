#pragma once
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Animator;
class App;
class ParticleSystem;

// Steps every running animator, then every playing particle system, in the animation phase of
// each frame. Each registers itself when it wakes; destroyed ones drop out.
class AnimationSystem {
public:
    explicit AnimationSystem(App& app);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator* animator);
    void Add(ParticleSystem* system);

private:
    void Tick(float dt, float unscaledDt);

    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace engine
