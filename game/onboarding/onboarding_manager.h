#pragma once
#include "game/core/singleton.h"

// The tutorial driver. For now only the question every subsystem asks: is the server's tutorial
// over? The steps, hints and hooks come with the tutorial itself.
class OnboardingManager : public Singleton<OnboardingManager> {
public:
    // True exactly when the player manager holds an app status whose step is "NORMAL_FLOW".
    bool IsOnboardingDone() const;
    bool IsNormalBehaviour() const { return IsOnboardingDone(); }
};
