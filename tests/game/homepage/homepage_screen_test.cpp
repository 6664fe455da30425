/*
 * Drives the homepage through a shared fixture and checks which of its objects show, and what its
 * buttons do, for a given balance, remote configuration, world list and ad count. A test puts its
 * state in place first, with Remote for configuration and direct writes to the player, the UI
 * manager or the ad plugin, and then calls Show, because the set-up that reads this state runs
 * when the screen is shown. Server answers are queued with Answer before the call that asks for
 * them, and Settle or extra frames let the reply take effect. The parameterised tests run one such
 * pass for each row of a table.
 */
#include "game/homepage/homepage_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/settings.h"
#include "game/homepage/homepage_hud.h"
#include "game/homepage/world_breakables_status_widget.h"
#include "game/jackpot/jackpot_widget.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/remote_config_kit.h"
#include "game/ui/hud/currencies_hud.h"
#include "tests/game/homepage/homepage_fixture.h"

namespace {

using homepagetest::HomepageFixture;
using homepagetest::UIScreenId;

class HomepageScreenTest : public HomepageFixture {
protected:
    // The base set-up runs before plugins is used. The fatal assertion keeps a test body from
    // running with a null ironSource.
    void SetUp() override {
        HomepageFixture::SetUp();
        ironSource = plugins->GetPluginAs<IronSourcePlugin>(PluginsManager::PluginType::IronSource);
        ASSERT_NE(ironSource, nullptr);
    }
    // A fresh fetch of this document (the cached fetch of the last one is dropped).
    void Remote(const std::string& document) {
        // Removing a file that does not exist is no error, so the first call in a test works too.
        // The removal and the new document both have to precede StartRemoteConfig.
        std::filesystem::remove(dataDir / RemoteConfigKit::kStateFileName);
        SetRemoteDocument(document);
        StartRemoteConfig();
    }
    // Shows the homepage, or shows it again: every show repeats the set-up.
    HomepageScreen* Show() {
        // Only the first call goes through the UI manager. Later calls switch the same object off
        // and on, so screen keeps pointing at one object while its enable work runs again.
        if (!screen) {
            ui->ShowScreen(UIScreenId::MainMenu, false, false);
            screen = dynamic_cast<HomepageScreen*>(ui->GetScreen(UIScreenId::MainMenu));
        } else {
            screen->gameObject()->SetActive(false);
            screen->gameObject()->SetActive(true);
        }
        // One frame passes before the caller looks at the screen, for work that waits for the next
        // update.
        app.RunFrame(1.0 / 60);
        return screen;
    }
    // Reads the object's own flag and ignores its parents, so an object under a hidden parent
    // still counts as shown.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); }

    IronSourcePlugin* ironSource = nullptr;
    HomepageScreen* screen = nullptr;
};

// One case of the ad button: rolls is the balance, display and frequency go into the remote
// document, timesShown is the plugin's counter, and watchAd is the expected visibility.
struct WatchAdRow {
    int rolls;
    bool display;
    int frequency;
    int timesShown;
    bool watchAd;
};

class HomepageWatchAdTest : public HomepageScreenTest, public ::testing::WithParamInterface<WatchAdRow> {};

TEST_P(HomepageWatchAdTest, TheWatchAdButtonFollowsTheBalanceAndTheAdCap) {
    const WatchAdRow& row = GetParam();
    // The value of rv_homepage is JSON text inside a JSON string, hence the escaped quotes. The
    // row {5, true, 3, 2, true} gives {"rv_homepage": "{\"display\":true,\"frequency\":3}"}.
    Remote(std::string(R"({"rv_homepage": "{\"display\":)") + (row.display ? "true" : "false") +
           R"(,\"frequency\":)" + std::to_string(row.frequency) + R"(}"})");
    player->playerData.balance.rolls = row.rolls;
    ironSource->HomepageTimesAdShown = row.timesShown;
    Show();
    EXPECT_EQ(Shown(screen->mrZindleWatchAnAdButtonHolder), row.watchAd);
}

// Balances 0 and 5 show the button while 6 and -1 hide it, which pins both ends of the accepted
// range. For the cap, 2 of 3 ads still leaves one, while 3 of 3 and a frequency of 0 leave none.
// The row with display false hides the button although its balance and count would allow it.
INSTANTIATE_TEST_SUITE_P(Rows, HomepageWatchAdTest,
                         ::testing::Values(WatchAdRow{0, true, 3, 0, true}, WatchAdRow{5, true, 3, 2, true},
                                           WatchAdRow{6, true, 3, 0, false},
                                           WatchAdRow{-1, true, 3, 0, false},
                                           WatchAdRow{3, true, 0, 0, false},
                                           WatchAdRow{3, false, 3, 0, false},
                                           WatchAdRow{3, true, 3, 3, false}));

TEST_F(HomepageScreenTest, TheFloatingButtonsFollowTheBalanceAndTheUIManagersFlags) {
    struct Floating {
        int rolls;
        bool outFlag, getFlag;
        bool outShown, getShown;
    };
    // The out-of-rolls button needs its flag and a balance of zero or less. The get-rolls button
    // needs its own flag and a balance of exactly zero among these rows, so -2 shows only the
    // first. With 1 roll both stay hidden despite their flags, and with 0 rolls cleared flags hide
    // both.
    for (Floating f : {Floating{0, true, true, true, true}, Floating{-2, true, true, true, false},
                       Floating{1, true, true, false, false}, Floating{0, false, false, false, false}}) {
        player->playerData.balance.rolls = f.rolls;
        ui->showOutOfRollsFloatingButton = f.outFlag;
        ui->showGetRollsFloatingButton = f.getFlag;
        Show();
        EXPECT_EQ(Shown(screen->OutOfRollsFloatingButtonHolder), f.outShown) << f.rolls;
        EXPECT_EQ(Shown(screen->GetRollsFloatingButtonHolder), f.getShown) << f.rolls;
    }
    // The out-of-rolls store popup closing with no rolls left asks again.
    player->playerData.balance.rolls = 0;
    ui->showOutOfRollsFloatingButton = true;
    // No Show follows here. The last row left the button hidden, so the raised action alone has to
    // bring it back.
    ui->OnShowOutOfRollsFloatingButtonAction.Raise();
    EXPECT_TRUE(Shown(screen->OutOfRollsFloatingButtonHolder));
}

// One case of the remote switches: the build version for which rewards are hidden, the cash
// switch, and whether the rewards button should show.
struct SwitchRow {
    std::string hideRewardsBuild;
    bool displayCash;
    bool rewardsShown;
};

class HomepageSwitchesTest : public HomepageScreenTest, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(HomepageSwitchesTest, RewardsAndCashTourneyFollowRemoteConfiguration) {
    const SwitchRow& row = GetParam();
    // The running build is 77. The row naming 76 keeps the rewards button and the row naming 77
    // hides it, so the comparison is about this build and not about the key being present.
    engine::Settings::Set("versionCode", "77");
    Remote(R"({"display_rewards": true, "hide_rewards_build_version": ")" + row.hideRewardsBuild +
           R"(", "display_varnels_cash": )" + (row.displayCash ? "true" : "false") + "}");
    Show();
    EXPECT_EQ(Shown(screen->rewardsButton), row.rewardsShown);
    auto* cashParent = screen->varnelsCashButton->transform()->parent()->gameObject();
    EXPECT_EQ(cashParent->activeSelf(), row.displayCash) << "the button's parent, not only the button";
    EXPECT_TRUE(screen->varnelsCashButton->gameObject()->activeSelf());
    // A bare screen is registered so that the button has something to open. The handler is called
    // directly, even when the button is hidden, so the handler itself has to refuse.
    ui->screensData.push_back(
        {UIScreenId::Rewards, {"Rewards", [](engine::GameObject& root) { root.AddComponent<UIScreen>(); }}});
    screen->OnRewardsButton();
    EXPECT_EQ(ui->CurrentScreenId() == UIScreenId::Rewards, row.rewardsShown)
        << "a hidden button does nothing";
}

INSTANTIATE_TEST_SUITE_P(Rows, HomepageSwitchesTest,
                         ::testing::Values(SwitchRow{"76", false, true}, SwitchRow{"77", true, false}));

TEST_F(HomepageScreenTest, PlayEntersTheFirstWorldWhateverTheProgress) {
    // The progress and the entered world both point away from world_0, so a choice based on either
    // would show up as a different id below.
    SetWorlds({homepagetest::WorldStatus::Completed, homepagetest::WorldStatus::Completed,
               homepagetest::WorldStatus::Unlocked});
    player->enteredWorldId = "world_2";
    Show();
    EXPECT_EQ(screen->worldBreakablesStatusWidget->worldId, "world_0") << "the first world's breakables";
    screen->OnPlayButton();
    EXPECT_EQ(player->enteredWorldId, "world_0");
    ASSERT_FALSE(ui->nextScreenIds.empty());
    EXPECT_EQ(ui->nextScreenIds.back(), UIScreenId::Gameplay);
    auto clicks = EventsNamed("Clicked Play");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(servicestest::TextOf(clicks[0].properties, "Source"), "Zozuzar Udeve");
    // The entered world and the next screen are recorded at the press, but the scene changes only
    // while frames run.
    app.RunFrames(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "world_0");
}

TEST_F(HomepageScreenTest, OnlyTheHomepagesOwnAdClaimCountsAndLetsRollsFly) {
    // With a frequency of 1, a single counted claim reaches the cap and must hide the button.
    Remote(R"({"rv_homepage": "{\"display\":true,\"frequency\":1}"})");
    player->playerData.balance.rolls = 2;
    ironSource->HomepageTimesAdShown = 0;
    Show();
    ASSERT_TRUE(Shown(screen->mrZindleWatchAnAdButtonHolder));
    auto reply = nlohmann::json{{"code", 12000},
                                {"reward", {{"currencyCode", "ROLLS"}, {"amount", 10}}},
                                {"balance", {{"uid", "p-1"}, {"rolls", 12}, {"tokens", 0}, {"atmCash", 0}}}};

    // A claim the gameplay screen started: the homepage leaves it alone.
    Answer("/balance/public/watchAdRolls", reply);
    // Both claims use the same address and the same reply. What tells them apart is
    // calledClaimAdWatchRolls, which the homepage's own handler sets and the handled answer
    // clears; this direct claim never sets it, so the count stays at 0.
    player->ClaimAdWatchRolls();
    Settle();
    EXPECT_EQ(ironSource->HomepageTimesAdShown, 0);
    EXPECT_TRUE(Shown(screen->mrZindleWatchAnAdButtonHolder));

    Answer("/balance/public/watchAdRolls", reply);
    screen->OnAdPlacementFromHomePageShown();
    EXPECT_TRUE(screen->calledClaimAdWatchRolls);
    Settle();
    EXPECT_FALSE(screen->calledClaimAdWatchRolls);
    EXPECT_EQ(ironSource->HomepageTimesAdShown, 1);
    EXPECT_FALSE(Shown(screen->mrZindleWatchAnAdButtonHolder)) << "the cap reached hides the button at once";
    // The count is kept in the plugin, so a repeated set-up still finds 1 of 1 used.
    Show();
    EXPECT_FALSE(Shown(screen->mrZindleWatchAnAdButtonHolder)) << "and on later shows of the same run";
}

// The claim's answer already holds the rolls: the counter starts below the balance and the flight
// counts up to it, never past it.
TEST_F(HomepageScreenTest, TheAdRollsFlyUpToTheBalanceNeverPastIt) {
    Remote(R"({"rv_homepage": "{\"display\":true,\"frequency\":3}"})");
    player->playerData.balance.rolls = 0;
    Show();
    auto* rolls = screen->hud->currenciesHud->GetCurrencyWidget(GlobalEnums::CurrencyType::ROLLS);
    ASSERT_NE(rolls, nullptr);
    Answer("/balance/public/watchAdRolls",
           nlohmann::json{{"code", 12000},
                          {"reward", {{"currencyCode", "ROLLS"}, {"amount", 10}}},
                          {"balance", {{"uid", "p-1"}, {"rolls", 10}, {"tokens", 0}, {"atmCash", 0}}}});
    screen->OnAdPlacementFromHomePageShown();
    int highest = 0;
    bool claimed = false;
    // Up to five seconds of frames cover both the reply and the flight. The highest value is
    // recorded only once the claim flag has cleared. The reply's balance of 10 already includes
    // the reward of 10, so adding the reward on top would show up as 20.
    for (int i = 0; i < 60 * 5; ++i) {
        app.RunFrame(1.0 / 60);
        claimed = claimed || !screen->calledClaimAdWatchRolls;
        if (claimed) highest = std::max(highest, rolls->currencyAmount);
    }
    ASSERT_TRUE(claimed);
    EXPECT_LE(highest, 10);
    EXPECT_EQ(rolls->currencyAmount, 10);
}

// The homepage shows the first world's jackpot as well as its breakables.
TEST_F(HomepageScreenTest, TheFirstWorldsJackpotIsShown) {
    // The widget's value comes from this bonus, 750, and not from the jackpot's own values 2 and
    // 5. Both are set before Show, which fills the widget.
    World(0).jackpotBonusToken = 750;
    Jackpot jackpot;
    jackpot.worldId = "world_0";
    jackpot.values = {2, 5};
    jackpot.status = "IN_PROGRESS";
    World(0).jackpot = jackpot;
    Show();
    auto* widget = screen->jackpotWidget.Get();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->gameObject()->activeInHierarchy());
    EXPECT_EQ(widget->worldId, "world_0");
    EXPECT_EQ(widget->jackpotValue, 750);
}

TEST_F(HomepageScreenTest, TheHudOpensTheProfileOverTheHomepage) {
    Show();
    auto* hud = dynamic_cast<HomepageHud*>(screen->hud.Get());
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->currenciesHud.Get(), nullptr);
    // A bare screen is enough, because only the way to the profile and back is checked.
    ui->screensData.push_back(
        {UIScreenId::Profile, {"Profile", [](engine::GameObject& root) { root.AddComponent<UIScreen>(); }}});
    hud->OnProfileButton();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Profile);
    ui->GetCurrentScreen()->OnCloseButton();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::MainMenu) << "the homepage was kept on the back stack";
}

TEST_F(HomepageScreenTest, TheAvatarIsFetchedOnlyFromAnHttpsAddress) {
    // Searches all requests sent so far. The two pictures use different hosts, so the second check
    // cannot be met by an earlier request.
    auto sentTo = [this](const std::string& host) {
        for (const auto& url : UrlsSent())
            if (url.find(host) != std::string::npos) return true;
        return false;
    };
    player->playerLocalData.profilePicturePath = "http://pictures.example.test/me.png";
    Show();
    Settle();
    EXPECT_FALSE(sentTo("pictures.example.test")) << "a plain-http picture is refused";
    player->playerLocalData.profilePicturePath = "https://secure.example.test/me.png";
    Show();
    Settle();
    EXPECT_TRUE(sentTo("secure.example.test"));
}

}  // namespace
