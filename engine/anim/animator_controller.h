#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/state_machine_behaviour.h"

namespace engine {

struct AnimatorControllerParameter {
    std::string name;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot };

// A bool parameter that must be true (If) or false (IfNot).
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
};

// A move to another state, taken without blending. With an exit time it waits until the state's
// normalised time reaches exitTime (below 1: at that point of every loop) and its conditions hold
// then; without one it is taken at the start of any update where its conditions hold. A
// transition with neither exit time nor conditions is never taken.
struct AnimatorTransition {
    std::string destination;
    bool hasExitTime = true;
    float exitTime = 1;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;  // none: a state of length 0
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

    float length() const { return motion ? motion->length : 0.0f; }
};

// The state machine an animator runs (one layer): its states, the state it starts in and its bool
// parameters. An asset, shared by every animator that uses it.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorControllerParameter> parameters;

    // The reference holds until the next state is added.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> motion = nullptr);
    void AddParameter(std::string parameterName, bool defaultValue = false);
    // -1 when there is no state of that name.
    int FindState(const std::string& stateName) const;
    int DefaultStateIndex() const;
    // Every clip its states play, once each, in state order.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

}  // namespace engine
