#pragma once
#include "game/ui/ui_screen.h"

// The first screen: starts the outside services once per app run, then signs a returning, linked
// player in silently, or offers the sign-in choices.
// Once the game data is in, it runs the start-up loads, each started by the previous one's
// completion: the world catalogue, then every world's map template, then the starting world.
class LandingScreen : public UIScreen {
public:
    bool signInButtonsShown = false;
    // The providers offered with the sign-in choices: only those whose stand-in kit is enabled (this
    // client has no provider kits of its own). The guest choice is always offered.
    bool facebookButtonShown = false;
    bool googleButtonShown = false;
    bool appleButtonShown = false;

    // Starts (or restarts) the sign-in.
    virtual void StartGame();
    // The guest choice of the sign-in buttons.
    void OnGuestButton();
    // The provider choices: the account is made or found, then linked to the provider's sign-in.
    void FacebookSignIn();
    void GoogleSignIn();
    void AppleSignIn();
    // Starts the outside services, then the sign-in; the sign-in at once when they already started.
    void SetupPlugins();
    void OnPluginsInitComplete();

    // Links of the start-up chain.
    void GetWorldsCatalog();
    void GetWorldsMapTemplate();
    // The last link: enters the starting world, whose scene shows the Gameplay screen.
    void ShowNextScreen();

protected:
    // The chain listens only while the screen is shown, and only to managers present then.
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSignInChoices();
    void SignInWith(const char* socialType);

    bool subscribedToPlugins_ = false;
};
