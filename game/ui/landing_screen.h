#pragma once
#include "game/ui/ui_screen.h"

// The first screen: starts the outside services once per app run, then signs a returning, linked
// player in silently, or offers the sign-in choices.
class LandingScreen : public UIScreen {
public:
    bool signInButtonsShown = false;

    // Starts (or restarts) the sign-in.
    virtual void StartGame();
    // The guest choice of the sign-in buttons.
    void OnGuestButton();
    // Starts the outside services, then the sign-in; the sign-in at once when they already started.
    void SetupPlugins();
    void OnPluginsInitComplete();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribedToPlugins_ = false;
};
