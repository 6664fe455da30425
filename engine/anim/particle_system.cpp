/*
 * Keeps an effect's playing flag and clock, which AnimationSystem moves on through Advance. Play
 * and Stop reach child systems through ForSystems. Stop leaves the clock where it is, and the next
 * start resets it.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

template <class Fn>
void ForSystems(ParticleSystem& root, bool withChildren, Fn fn) {
    if (!withChildren || !root.gameObject()) {
        fn(root);
        return;
    }
    std::vector<ParticleSystem*> systems;
    root.gameObject()->GetComponentsInChildren(systems);
    // Makes sure the root itself is handled, first, when the search does not return it.
    if (std::find(systems.begin(), systems.end(), &root) == systems.end())
        systems.insert(systems.begin(), &root);
    for (auto* s : systems) fn(*s);
}

}  // namespace

void ParticleSystem::Awake() {
    if (App* app = App::Current()) app->Extension<AnimationSystem>().Add(this);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // An inactive effect is cleared: nothing of it stays alive.
    playing_ = false;
    elapsed_ = 0;
}

void ParticleSystem::PlaySelf() {
    // A system already playing is left alone, so a repeated Play does not restart its clock.
    if (playing_ || IsDestroyed() || !gameObject() || !gameObject()->activeInHierarchy()) return;
    playing_ = true;
    elapsed_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& s) { s.playing_ = false; });
}

float ParticleSystem::time() const {
    // Also keeps fmod from dividing by zero.
    if (main.duration <= 0) return 0;
    return main.loop ? std::fmod(elapsed_, main.duration) : std::min(elapsed_, main.duration);
}

void ParticleSystem::Advance(float dt) {
    if (!playing_) return;
    elapsed_ += dt * std::max(main.simulationSpeed, 0.0f);
    // Playing lasts one lifetime beyond the duration: with 2 and 1 it ends at 3, while time()
    // stays at 2.
    if (!main.loop && elapsed_ >= main.duration + std::max(main.startLifetime, 0.0f)) playing_ = false;
}

}  // namespace engine
