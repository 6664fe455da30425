#pragma once
#include <string>
#include <string_view>

namespace engine {

class Animator;

// Where a layer of an animator stands: its state and how far into it.
struct AnimatorStateInfo {
    std::string name;          // empty when the layer has no state
    float normalizedTime = 0;  // whole part: completed loops
    float length = 0;          // seconds the state lasts at the animator's speed 1
    bool loop = false;

    // The state's name, alone or after the layer's name ("Base Layer.Idle").
    bool IsName(std::string_view stateName) const {
        constexpr std::string_view layer = "Base Layer.";
        if (stateName.substr(0, layer.size()) == layer) stateName.remove_prefix(layer.size());
        return !name.empty() && stateName == name;
    }
};

// Attached to a state of a controller and told when an animator enters or leaves that state. One
// instance serves every animator that runs the controller, so per-animator data belongs on the
// animator's object.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
};

}  // namespace engine
