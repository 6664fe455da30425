#pragma once
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/game_object.h"
#include "game/ui/widgets/animation_state_events.h"

// Attached to an animation state: tells the animated object's AnimationStateEvents when the state
// is entered and left, with its key.
class AnimationStateBehaviour : public engine::StateMachineBehaviour {
public:
    std::string data;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        if (auto* events = animator.GetComponent<AnimationStateEvents>()) events->OnEnterState(data);
    }
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        if (auto* events = animator.GetComponent<AnimationStateEvents>()) events->OnExitState(data);
    }
};
