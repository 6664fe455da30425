#pragma once
#include "game/ui/ui_screen.h"

// The first screen: signs a returning, linked player in silently, or offers the sign-in choices.
class LandingScreen : public UIScreen {
public:
    bool signInButtonsShown = false;

    // Starts (or restarts) the sign-in.
    virtual void StartGame();
    // The guest choice of the sign-in buttons.
    void OnGuestButton();

protected:
    void OnEnable() override { StartGame(); }
};
