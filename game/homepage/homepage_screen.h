#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/competitions/varnels_cash_button.h"
#include "game/services/firebase_remote_config_records.h"
#include "game/ui/ui_screen.h"

class IronSourcePlugin;
class JackpotWidget;
class VerticalGroupLayoutBase;
class WorldsSelector;
class WorldProgressWidget;
class WorldBreakablesStatusWidget;

// The game menu's main screen: play (always the first world), shop, rewards, the watch-an-ad button,
// the roll-offer floating buttons, the first world's jackpot and breakables status and the
// cash-tourney entry.
// Every show repeats the whole set-up, so a return to the homepage refreshes it.
class HomepageScreen : public UIScreen {
public:
    engine::Ref<engine::GameObject> mrZindleWatchAnAdButtonHolder;
    engine::Ref<engine::GameObject> OutOfRollsFloatingButtonHolder;
    engine::Ref<engine::GameObject> GetRollsFloatingButtonHolder;
    // The cash-tourney entry; remote configuration shows or hides its parent.
    engine::Ref<VarnelsCashButton> varnelsCashButton;
    engine::Ref<VerticalGroupLayoutBase> centerBoardElementsGroup;
    engine::Ref<WorldsSelector> worldsSelector;
    engine::Ref<JackpotWidget> jackpotWidget;  // the jackpot of the world shown
    engine::Ref<VarnelsCashButton> tourneyButton;
    engine::Ref<WorldProgressWidget> worldProgressWidget;
    engine::Ref<WorldBreakablesStatusWidget> worldBreakablesStatusWidget;
    engine::Ref<engine::GameObject> spacing1, spacing2;
    engine::Ref<engine::GameObject> rewardsButton;
    std::string RV_homepage;
    FirebaseRemoteConfigJSon remoteConfigShowRewardedVideoHomepage;
    IronSourcePlugin* ironSourcePlugin = nullptr;  // owned by the plug-in manager, for the app run
    bool calledClaimAdWatchRolls = false;

    void UpdateWorldWidgets(const std::string& worldId);
    void SetupMrZindle();
    void CheckShowOutOfRollsFloatingButton();

    void OnPlayButton();
    void OnShopButton();
    void OnRewardsButton();
    void OnMrZindleRewardButton();

    void OnAdPlacementFromHomePageShown();
    void OnClaimAdWatchRollsComplete();
    void OnShowOutOfRollsFloatingButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
