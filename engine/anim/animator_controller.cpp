/*
 * Fills and searches a controller's states and parameters with linear scans. A state's position is
 * its identity: animators keep the index found here as their current state, so reordering states
 * while one is running changes what that index means.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

namespace engine {

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> motion) {
    AnimatorState& state = states.emplace_back();
    state.name = std::move(stateName);
    state.motion = std::move(motion);
    return state;
}

void AnimatorController::AddParameter(std::string parameterName, bool defaultValue) {
    parameters.push_back({std::move(parameterName), defaultValue});
}

int AnimatorController::FindState(const std::string& stateName) const {
    // An unset destination or state name therefore matches nothing, even if a state was added
    // without a name.
    if (stateName.empty()) return -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    // A default name that matches no state gives -1, not the first state.
    return FindState(defaultState);
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (auto& state : states)
        if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end())
            clips.push_back(state.motion);
    return clips;
}

}  // namespace engine
