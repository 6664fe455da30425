#pragma once
#include "engine/anim/min_max_gradient.h"
#include "engine/core/component.h"

namespace engine {

// A particle effect as state: what it is set to emit and whether it plays. Nothing is simulated
// per particle; the system plays for its duration (or until stopped when it loops) and reads as
// playing until its last particles would have died. Systems on child objects are its children:
// Play and Stop reach them unless told not to. Time runs in the animation phase of each frame.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;  // seconds of emission per cycle
        bool loop = true;
        float startLifetime = 5;  // seconds a particle lives
        MinMaxGradient startColor;
        bool playOnAwake = true;  // plays each time the object becomes active
        bool useUnscaledTime = false;
        float simulationSpeed = 1;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color{Gradient()};
    };

    MainModule main;
    ColorOverLifetimeModule colorOverLifetime;

    // Starts from the beginning unless already playing; does nothing while the object is inactive.
    void Play(bool withChildren = true);
    // Stops emitting at once.
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    // Playback position within the current cycle, seconds.
    float time() const;
    float duration() const { return main.duration; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    void PlaySelf();
    void Advance(float dt);

    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace engine
