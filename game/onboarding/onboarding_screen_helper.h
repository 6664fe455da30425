#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/onboarding/onboarding_screen.h"

// Lets an animation on an overlay's children show its bubble and allow tapping at the right frame.
class OnboardingScreenHelper : public engine::Component {
public:
    engine::Ref<OnboardingScreen> parentOnboardingScreen;

    void ShowBubble() {
        if (auto* screen = parentOnboardingScreen.Get()) screen->ShowBubble();
    }
    void AllowTap() {
        if (auto* screen = parentOnboardingScreen.Get()) screen->AllowTap(true);
    }
};
