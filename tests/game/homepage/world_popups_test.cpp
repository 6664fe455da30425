/*
 * Checks the popups of a running world session: one announces and enters the next world, one
 * leaves after the last world, and one covers the rebuild of the breakables. The fixture creates
 * the session for world_0 by hand and shows popups through the UI manager; the popups then act on
 * the player, the world catalogue and the session. The reset popup goes through intro, wait, outro
 * and hiding, where the wait ends with the session's breakables report or a time limit. The tests
 * call the ends of the intro and outro themselves, in that order.
 */
#include "game/homepage/world_popups.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/services/iron_source_plugin.h"
#include "tests/game/homepage/homepage_fixture.h"

namespace {

using homepagetest::HomepageFixture;
using homepagetest::UIPopupId;
using homepagetest::UIScreenId;
using homepagetest::WorldStatus;

class WorldPopupsTest : public HomepageFixture {
protected:
    void SetUp() override {
        HomepageFixture::SetUp();
        // The session is created directly and no world scene is loaded, which is why a refused
        // move later still finds the scene "test" active. The bonus of 250 belongs to the second
        // world, so a popup that read the current world would be noticed.
        session = engine::GameObject::Create("world_0")->AddComponent<GameplayManager>();
        session->SetData(*statics->GetWorldData("world_0"));
        player->EnterWorld("world_0");
        World(1).jackpotBonusToken = 250;
    }
    template <class T>
    T* Show(UIPopupId id) {
        // Gives null when the popup under this id is not a T, so callers assert on the result
        // before using it.
        auto* popup = dynamic_cast<T*>(ui->ShowPopup(id, true));
        app.RunFrame(1.0 / 60);
        return popup;
    }
    GameplayManager* session = nullptr;
};

TEST_F(WorldPopupsTest, TheUnlockedPopupFillsTheNextWorldsJackpotIntoItsTexts) {
    auto* popup = Show<WorldUnlockedPopup>(UIPopupId::WorldUnlockedPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->jackpotValue, 250);
    ASSERT_FALSE(popup->jackpotValueTexts.empty());
    EXPECT_EQ(popup->jackpotValueTexts[0]->translation(), "Jackpot bonus: 250 tokens");

    for (auto [translation, expected] : {std::pair<std::string, std::string>{"{TK} and {TK}", "250 and 250"},
                                         {"no value here", "no value here"},
                                         {"", ""}}) {
        // The text is changed in place through the reference. Each "{TK}" is replaced, not just
        // the first, and a text without the marker, even an empty one, comes back as it was.
        popup->OnUpdateJackpotValueText(translation);
        EXPECT_EQ(translation, expected);
    }
}

TEST_F(WorldPopupsTest, PlayNextWorldEntersOnlyAReachableWorldOfTheCatalogue) {
    auto* popup = Show<WorldUnlockedPopup>(UIPopupId::WorldUnlockedPopup);
    ASSERT_NE(popup, nullptr);
    // The second world is still locked here, so the press must change neither the entered world
    // nor the scene.
    popup->OnPlayNextWorldButton();
    app.RunFrames(2);
    EXPECT_EQ(player->enteredWorldId, "world_0") << "the next world is still locked";
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "test");

    // A next world that the server unlocked but the catalogue cannot build.
    World(0).nextWorldId = "world_77";
    PlayerWorldProgressData unknown;
    unknown.worldId = "world_77";
    unknown.worldStatus = WorldStatus::Unlocked;
    player->playerData.worldDefinitionDTOs.push_back(unknown);
    // An unlocked progress entry alone is not enough. The refusal has to come before the entered
    // id is touched, or the player would be left in a world that cannot be built.
    popup->OnPlayNextWorldButton();
    app.RunFrames(2);
    EXPECT_EQ(player->enteredWorldId, "world_0");

    // The same popup is used without showing it again, so the next world and its status must be
    // read at the press.
    World(0).nextWorldId = "world_1";
    World(1).worldStatus = WorldStatus::Unlocked;
    popup->OnPlayNextWorldButton();
    EXPECT_EQ(player->enteredWorldId, "world_1");
    ASSERT_FALSE(ui->nextScreenIds.empty());
    EXPECT_EQ(ui->nextScreenIds.back(), UIScreenId::Gameplay);
    app.RunFrames(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "world_1");
}

TEST_F(WorldPopupsTest, TheLastWorldPopupRunsItsActionsAndATapLeavesTheWorld) {
    auto* ads = plugins->ironSourcePluginInstance.get();
    // The load takes one second and 90 frames are a second and a half, so the ad is ready before
    // the tap needs it.
    ads->Kit().script.loadSeconds = 1;
    ads->Init();
    app.RunFrames(90);  // the first interstitial loads
    ASSERT_TRUE(ads->Kit().IsInterstitialReady());
    session->remoteConfigInterstialExit = FirebaseRemoteConfigJSon{true, 3};
    UserAppStatus status;
    status.onBoardingStep = "NORMAL_FLOW";  // the exit ad waits for the tutorial's end
    player->userAppStatus = status;
    // The existing entry for this id is taken out first, so that the one added below is the only
    // one the UI manager can find. Nothing happens if no entry matches.
    ui->popupsData.erase(
        std::remove_if(ui->popupsData.begin(), ui->popupsData.end(),
                       [](const UIPopupData& d) { return d.id == UIPopupId::LastWorldCompletedPopup; }),
        ui->popupsData.end());
    int ran = 0;
    // The action is attached while the popup is being built, because it has to be in place when
    // the popup is enabled.
    ui->popupsData.push_back({UIPopupId::LastWorldCompletedPopup,
                              {"Last", [&ran](engine::GameObject& root) {
                                   root.AddComponent<LastWorldCompletedPopup>()->OnEnableEvent.push_back(
                                       [&ran] { ++ran; });
                               }}});
    auto* popup = Show<LastWorldCompletedPopup>(UIPopupId::LastWorldCompletedPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ran, 1);
    // The tap counts the exit ad, clears the entered world and queues the main menu straight away.
    // The scene follows only during the next frames.
    popup->OnTap();
    EXPECT_EQ(ads->InterstitialExitShow, 1) << "the session's way out, with its exit ad";
    EXPECT_TRUE(player->enteredWorldId.empty());
    ASSERT_FALSE(ui->nextScreenIds.empty());
    EXPECT_EQ(ui->nextScreenIds.back(), UIScreenId::MainMenu);
    app.RunFrames(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameMenu");
}

class BreakablesResetPopupTest : public WorldPopupsTest {
protected:
    // Replaces the registered popup with one whose intro and outro starts are counted, then shows
    // it. Each test therefore begins with the popup open and intros already at 1.
    void SetUp() override {
        WorldPopupsTest::SetUp();
        ui->popupsData.erase(
            std::remove_if(ui->popupsData.begin(), ui->popupsData.end(),
                           [](const UIPopupData& d) { return d.id == UIPopupId::BreakablesResetPopup; }),
            ui->popupsData.end());
        ui->popupsData.push_back(
            {UIPopupId::BreakablesResetPopup, {"Reset", [this](engine::GameObject& root) {
                                                   auto* p = root.AddComponent<BreakablesResetPopup>();
                                                   p->OnIntroAnimStart.push_back([this] { ++intros; });
                                                   p->OnOutroAnimStart.push_back([this] { ++outros; });
                                               }}});
        popup = Show<BreakablesResetPopup>(UIPopupId::BreakablesResetPopup);
        ASSERT_NE(popup, nullptr);
    }
    BreakablesResetPopup* popup = nullptr;
    int intros = 0, outros = 0;
};

TEST_F(BreakablesResetPopupTest, OnlyTheBreakablesBatchStartsTheOutroAndItsEndHidesThePopup) {
    EXPECT_EQ(intros, 1);
    // The end of the intro starts the wait. Reports for other kinds of board objects must leave it
    // running.
    popup->OnIntroAnimDone();
    EXPECT_TRUE(popup->rebuilding());
    session->OnCreatedBoardObjectsComplete.Raise("STATIC");
    session->OnCreatedBoardObjectsComplete.Raise("CROWN");
    EXPECT_EQ(outros, 0);
    session->OnCreatedBoardObjectsComplete.Raise("BREAKABLE");
    EXPECT_EQ(outros, 1);
    EXPECT_FALSE(popup->rebuilding());
    // Runs ten frames past the time limit, so a timer left over from the finished wait would start
    // a second outro.
    app.RunFrames(static_cast<int>(popup->rebuildTimeout * 60) + 10);
    EXPECT_EQ(outros, 1) << "the bounded wait ended with the report";
    popup->OnOutroAnimDone();
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    session->OnCreatedBoardObjectsComplete.Raise("BREAKABLE");
    EXPECT_EQ(outros, 1) << "a hidden popup no longer listens";
}

TEST_F(BreakablesResetPopupTest, TheSessionsBoardResetRunsThroughThePopup) {
    // The set-up has already shown the popup, so it is hidden first to prove that the session
    // itself brings it back. That makes this the second intro.
    ui->HidePopup(UIPopupId::BreakablesResetPopup, false);
    app.RunFrame(1.0 / 60);
    // The first flag marks the reset as pending and the second is the value the log line below
    // reports. Both must be set before the state change that starts the reset.
    player->boardReset = player->boardResetWithBreakablesCleared = true;
    session->SetState(GameplayState::BoardReset);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(intros, 2);
    EXPECT_FALSE(LogContains("[reset] StartBoardReset()")) << "the rebuild waits for the intro";

    popup->OnIntroAnimDone();
    EXPECT_TRUE(LogContains("[reset] StartBoardReset(): breakablesCleared = True"));
    EXPECT_EQ(session->state(), GameplayState::BoardReset) << "the popup, not the session, ends the reset";
    EXPECT_TRUE(player->boardReset);

    session->OnCreatedBoardObjectsComplete.Raise("BREAKABLE");
    EXPECT_EQ(outros, 1);
    // Only the end of the outro clears the pending flag and moves the session on. Until then the
    // session stays in the reset state, although the breakables have been reported.
    popup->OnOutroAnimDone();
    EXPECT_FALSE(player->boardReset);
    EXPECT_NE(session->state(), GameplayState::BoardReset) << "the roll loop goes on";
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(BreakablesResetPopupTest, ALostBatchReportEndsTheWaitAfterTheBound) {
    popup->OnIntroAnimDone();
    // Stops ten frames short of the limit, where no outro may have started. The next 20 frames
    // cross it.
    app.RunFrames(static_cast<int>(popup->rebuildTimeout * 60) - 10);
    EXPECT_EQ(outros, 0);
    app.RunFrames(20);
    EXPECT_EQ(outros, 1) << "the player is not held behind the popup";

    // Hidden while waiting: no outro later.
    outros = 0;
    // The popup is still open, because the end of its outro was never called, so a second wait can
    // begin on it. Hiding it must cancel that wait, and with the counter back at 0 a late outro
    // would show as 1.
    popup->OnIntroAnimDone();
    ui->HidePopup(UIPopupId::BreakablesResetPopup, false);
    app.RunFrames(static_cast<int>(popup->rebuildTimeout * 60) + 10);
    EXPECT_EQ(outros, 0);
}

}  // namespace
