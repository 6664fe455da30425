#pragma once
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// Switches particle effects by index; bound to animation events and buttons.
class PlayParticleEffectHelper : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    void PlayParticleEffect(int index);
    void DisableParticleEffect(int index);
    void DisableAllParticleEffects();

private:
    engine::ParticleSystem* At(int index) const;
};
