#pragma once
#include "engine/anim/animation_event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

// The token animation over an unbreakable that paid tokens: pops the model's flat part, then loops.
class TokenPop : public engine::Component, public engine::AnimationEventReceiver {
public:
    TokenPop();

    engine::Ref<engine::GameObject> parentAnimatedObject;

    // The pop animation ended: the loop plays on.
    void OnTokenPopAnimationFinished();
};
