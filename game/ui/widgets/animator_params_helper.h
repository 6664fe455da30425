#pragma once
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

// Sets bool parameters of its object's animation controller; bound to animation events and buttons.
class AnimatorParamsHelper : public engine::Component {
public:
    engine::Animator* animator() {
        if (!_animator) _animator = GetComponent<engine::Animator>();
        return _animator.Get();
    }
    void SetBoolParamTrue(const std::string& boolParam) {
        if (auto* a = animator()) a->SetBool(boolParam, true);
    }
    void SetBoolParamFalse(const std::string& boolParam) {
        if (auto* a = animator()) a->SetBool(boolParam, false);
    }

private:
    engine::Ref<engine::Animator> _animator;
};
