/*
 * Plays and hides particle effects by their index in a list. The index methods go through At, so
 * an index outside the list or an empty entry is ignored.
 */
#include "game/ui/widgets/play_particle_effect_helper.h"

#include "engine/core/game_object.h"

engine::ParticleSystem* PlayParticleEffectHelper::At(int index) const {
    if (index < 0 || index >= static_cast<int>(particleSystems.size())) return nullptr;
    return particleSystems[static_cast<size_t>(index)].Get();
}

void PlayParticleEffectHelper::PlayParticleEffect(int index) {
    if (auto* effect = At(index)) {
        // The object is activated before playing because the disable methods leave it inactive.
        effect->gameObject()->SetActive(true);
        effect->Play();
    }
}

void PlayParticleEffectHelper::DisableParticleEffect(int index) {
    // Hides the whole object, not just the effect, so anything beneath it disappears too.
    if (auto* effect = At(index)) effect->gameObject()->SetActive(false);
}

void PlayParticleEffectHelper::DisableAllParticleEffects() {
    for (auto& ref : particleSystems)
        if (auto* effect = ref.Get()) effect->gameObject()->SetActive(false);
}
