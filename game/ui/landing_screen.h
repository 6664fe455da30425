#pragma once
#include <string>

#include "engine/anim/animation_event.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/localize.h"
#include "game/ui/ui_screen.h"

// The first screen of every app run. It starts the outside services once per run (behind its
// loading animation), then signs a returning, linked player in silently or offers the sign-in
// choices. Once the game data is in, it runs the start-up chain: each link is started by the
// completion event of the one before, and the last enters the starting world.
class LandingScreen : public UIScreen, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kLoadingAnimationState = "LandingScreenLoadingAnimation";

    // Set with the screen.
    engine::Ref<engine::GameObject> facebookButtonParent;
    engine::Ref<engine::GameObject> appleButtonParent;
    engine::Ref<engine::GameObject> googleButtonParent;
    engine::Ref<engine::Button> guestButton;
    engine::Ref<engine::Animator> landingAnimator;
    engine::Ref<engine::Localize> legalText;

    // What the screen offers now. The guest choice comes with every offer; a provider only when its
    // stand-in kit is enabled, as this client has no provider kits of its own.
    bool signInButtonsShown = false;
    bool facebookButtonShown = false;
    bool googleButtonShown = false;
    bool appleButtonShown = false;

    LandingScreen();

    // Starts (or restarts) the sign-in.
    void StartGame();
    // Starts the outside services, then the sign-in; the sign-in at once when they already started.
    void SetupPlugins();
    void ShowUI();
    void HideUI();
    // The services' progress: nothing to show.
    void UpdateUI() {}
    void OnPluginsInitComplete();
    // Fills the terms and privacy addresses into the legal line about to be shown.
    void OnUpdateLegalText(std::string& translation);

    void FacebookSignIn();
    void GoogleSignIn();
    void AppleSignIn();
    void GuestSignIn();

    // The start-up chain, in order.
    void StartTournamentResetFlow();
    void InitOfferWallAndGetUnclaimed();
    void GetIapProducts();
    void GetWelcomeRolls();
    void GetVarnel();
    void GetAttacksList();
    void GetTourneyHistory();
    void GetWorldsCatalog();
    void GetWorldsMapTemplate();
    void GetDailyRewardWorldData();
    void GetDailyRewardObjectsConfig();
    void GetGameSettings();
    // The last link: enters the starting world, whose scene shows the Gameplay screen.
    void ShowNextScreen();

protected:
    void Awake() override;
    // The chain listens only while the screen is shown, and only to managers present then.
    void OnEnable() override;
    void OnDisable() override;

private:
    void SubscribeChain(bool subscribe);
    // True when the link may run now: the one after the last link run for this sign-in.
    bool EnterLink(int link);
    void SignInWith(const char* socialType);

    bool subscribedToPlugins_ = false;
    int chainLink_ = 0;  // the last link run for the current sign-in
};
