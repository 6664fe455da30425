#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/math/mathf.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs a controller's state machine on its object, one update per frame in the animation phase
// (scaled time, or real time with UnscaledTime). Clip events call operations by name on the
// components of this object (see AnimationEventReceiver); state behaviours hear enters and exits.
//
// Play takes effect at the animator's next update, which enters the state at its start and
// advances it by that frame's time, so a state played in Update has run one frame's time when the
// frame ends. The animator only runs while active and enabled; when it is disabled it forgets its
// state and parameters unless keepAnimatorStateOnDisable is set, and starts again from the
// default state.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    bool keepAnimatorStateOnDisable = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;  // a negative speed holds the state

    // Layer -1 or 0 (there is one layer). A normalizedTime of -infinity starts a different state
    // at its beginning and leaves the current state running; any other value (re)starts the state
    // at that point. Ignored, with a warning, while the animator is not running or when the state
    // does not exist.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    bool HasState(int layer, const std::string& stateName) const;

    // Unknown parameters are ignored with a warning (false when read).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // Before its first update: the state it will start in, at time 0.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    void Step(float dt);
    // Takes up a newly assigned controller: its default state, its parameters' defaults.
    void Bind();
    bool Bound() const { return bound_ && bound_ == runtimeAnimatorController.get(); }
    bool Running(const AnimatorController* controller) const;
    AnimatorStateInfo InfoFor(int stateIndex) const;
    // False when a callback stopped the animator (disabled, destroyed, controller swapped).
    bool Enter(int stateIndex, float normalizedTime);
    bool Advance(float dt);
    // Fires the events in the window; false when a handler stopped the update, with stoppedAt the
    // time of that event.
    bool FireEvents(const AnimatorState& state, float from, float to, bool includeFrom, float& stoppedAt);
    void Dispatch(const AnimationEvent& event, const AnimationClip& clip);
    bool ConditionsHold(const AnimatorTransition& transition) const;

    const AnimatorController* bound_ = nullptr;
    std::vector<std::pair<std::string, bool>> bools_;
    int current_ = -1;  // state index; -1 before the first update
    bool hasPending_ = false;
    float stateTime_ = 0;  // clip seconds since the state began
    bool firstAdvance_ = false;
    std::string pendingState_;
    float pendingTime_ = 0;
};

}  // namespace engine
