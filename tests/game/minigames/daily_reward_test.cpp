/*
 * Tests the daily reward from the hits on a box to the choice between another video and leaving.
 * The box's damage rules are checked on a lone box without a scene. The game tests load the scene
 * with a player at the first video of a three-day streak, break the box by calling its collision
 * handler, and let queued server answers decide what follows. Breaking the box requests the grant,
 * the grant's state leads either to the ad popup or to the end, and the popup leads to the next
 * box or a dismissal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/empty_dice_controller_widget.h"
#include "game/minigames/daily_reward_manager.h"
#include "game/minigames/daily_reward_screen.h"
#include "game/minigames/daily_reward_watch_ad_popup.h"
#include "game/scenes/daily_reward_templates.h"
#include "game/services/iron_source_plugin.h"
#include "game/services/plugins_manager.h"
#include "game/ui/error_popup.h"
#include "tests/game/minigames/attack_fixture.h"

namespace {

using nlohmann::json;
using State = DailyRewardManager::DailyRewardState;

// ---------------------------------------------------------------- the box

struct HitCase {
    const char* name;
    // The number of levels. Damage stops at one below it, and the box breaks there at the end of a
    // full round of hits.
    int maxStrength;
    // Hits in one round; the hit count returns to 0 when the round is full.
    int maxHitCount;
    int hits;
    int damage;
    int hitCount;
    bool destroyed;
};

class BoxDamage : public ::testing::TestWithParam<HitCase> {};

TEST_P(BoxDamage, EveryFullRoundOfHitsTakesTheBoxOneLevelFurtherUntilItBreaks) {
    const HitCase& c = GetParam();
    engine::App app;
    auto* box = engine::GameObject::Create("Box")->AddComponent<DailyRewardBoxObject>();
    auto data = std::make_shared<DailyRewardBoxObjectData>();
    data->maxStrength = c.maxStrength;
    data->maxHitCount = c.maxHitCount;
    box->SetData(data);
    // The handler is called directly, so no die or physics step is needed and the number of hits
    // is exact.
    for (int i = 0; i < c.hits; ++i) box->OnCollide({0, 0, 0});
    EXPECT_EQ(box->currentDamage, c.damage);
    EXPECT_EQ(box->currentHitCount, c.hitCount);
    EXPECT_EQ(box->destroyed, c.destroyed);
}

// Traced for "gold": 8 hits at 3 a round are two full rounds and 2 over, giving damage 2 and hit
// count 2, and a box of strength 4 still stands. With strength 3 the second round brings damage to
// 2 and breaks the box at hit 6; hits 7 to 9 change nothing. With strength 1 the first full round
// breaks it while the damage is still 0.
INSTANTIATE_TEST_SUITE_P(Hits, BoxDamage,
                         ::testing::Values(HitCase{"twoHits", 3, 3, 2, 0, 2, false},
                                           HitCase{"thirdHitChangesThePicture", 3, 3, 3, 1, 0, false},
                                           HitCase{"sixthHitBreaks", 3, 3, 6, 2, 0, true},
                                           HitCase{"aBrokenBoxIgnoresHits", 3, 3, 9, 2, 0, true},
                                           HitCase{"oneLevelBreaksAtOnce", 1, 2, 2, 0, 0, true},
                                           HitCase{"gold", 4, 3, 8, 2, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the game

json DailyAnswer(const std::string& state, int rolls = 10, int balanceRolls = 20) {
    // The balance is the one after the grant: with the defaults, 20 rolls of which 10 were just
    // granted, so 10 before it.
    return {{"code", 200},
            {"uid", "p-1"},
            {"freeDailyRolls", {{"uid", "p-1"}, {"streakDays", 3}, {"freeDailyRollsState", state}}},
            {"balance", json{{"uid", "p-1"}, {"rolls", balanceRolls}}},
            {"reward", {{"reason", "WATCH_FIRST_ADD"}, {"currencyCode", "ROLLS"}, {"amount", rolls}}}};
}

class DailyRewardTest : public attacktest::AttackFixture {
protected:
    void SetUp() override {
        AttackFixture::SetUp();
        // The box and world data are requested before the scene loads, because the manager places
        // its first box from them.
        StaticDataManager::Instance()->GetDailyRewardWorldDataApi();
        StaticDataManager::Instance()->GetDailyRewardObjectsConfigApi();
        FreeDailyRollsData daily;
        daily.streakDays = 3;
        daily.freeDailyRollsState = "WATCH_FIRST_ADD";
        // The player's state has to be in place before the scene loads: it supplies the three lit
        // days.
        player->freeDailyRolls = daily;
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::DailyReward);
        app.LoadScene(DailyRewardTemplates::kSceneName);
        // Ready means rolling with a die present. The die is checked separately because the state
        // alone does not say that it has arrived.
        ASSERT_TRUE(app.RunUntil([this] { return Manager() && Manager()->state() == State::Rolling && !Manager()->dicesList.empty(); }, 5));
    }
    DailyRewardManager* Manager() const { return DailyRewardManager::Instance(); }
    DailyRewardScreen* Screen() const {
        return dynamic_cast<DailyRewardScreen*>(ui->GetScreen(GlobalEnums::UIScreenId::DailyReward));
    }
    // Breaks the box on the board as dice hits would.
    void BreakBox() {
        Settle(1);  // the box has started
        auto* box = Manager()->currentBoxObject.Get();
        ASSERT_NE(box, nullptr);
        // The loop stops once the box breaks; the limit of 20 keeps a box that never breaks from
        // hanging the test.
        for (int i = 0; i < 20 && !box->destroyed; ++i) box->OnCollide({0, 1, 1});
    }
    // A box broken and its grant answered; returns once the collection is over.
    void Collect(const std::string& nextState) {
        // Queued before the box breaks, since the break itself sends the request.
        Answer("/freedailyrolls/public/update", DailyAnswer(nextState));
        ASSERT_NO_FATAL_FAILURE(BreakBox());
        // Rolling would satisfy this condition too, so the wait relies on the break having already
        // moved the state on.
        ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() != State::CollectRewardApi && Manager()->state() != State::CollectRewards; }, 10));
    }
    void WithAds(bool video) {
        auto* plugin = PluginsManager::Instance()->ironSourcePluginInstance.get();
        ASSERT_NE(plugin, nullptr);
        // The script is filled in before Init, so the plugin starts with it. Interstitials are
        // switched off so that a case without a video has no other ad to show in its place.
        plugin->Kit().script.rewardedVideoAvailable = video;
        plugin->Kit().script.interstitialLoads = false;
        plugin->Kit().script.playSeconds = 1;
        plugin->Init();
        Settle(5);
    }
};

TEST_F(DailyRewardTest, TheFirstBoxIsPlacedAndTheStreakShows) {
    auto* screen = Screen();
    ASSERT_NE(screen, nullptr);
    int shown = 0;
    for (auto& day : screen->activeDays) shown += day->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    // The count above and this loop together prove that days one to three are lit and no later one
    // is.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(screen->activeDays[i]->activeSelf());
    EXPECT_NE(Manager()->currentBoxObject.Get(), nullptr);
    EXPECT_EQ(Manager()->currentBoxIndex, 0);
    EXPECT_TRUE(screen->diceController->gameObject()->activeSelf());
}

TEST_F(DailyRewardTest, AThrowEndsAtTheBoxAndNoThrowIsTakenUntilTheDieIsBack) {
    Settle(1);  // the box has started
    Manager()->DoDiceRollJoystick(0, 1);
    ASSERT_TRUE(Manager()->diceRollStarted());
    Manager()->currentBoxObject->OnCollide({0, 1, 1});
    EXPECT_FALSE(Manager()->diceRollStarted());
    EXPECT_TRUE(Manager()->diceRollResetting());
    // The throw has ended with the first contact and the die is on its way back, yet the box still
    // takes this hit.
    Manager()->currentBoxObject->OnCollide({0, 1, 1});
    auto* box = Manager()->currentBoxObject.Get();
    // Turns level and remainder back into total hits, so the check holds for any round length: at
    // 3 a round it is 0 * 3 + 2.
    EXPECT_EQ(box->currentDamage * box->objectData->maxHitCount + box->currentHitCount, 2)
        << "the same bounce still counts";
    app.RunFrames(40);
    EXPECT_FALSE(Manager()->diceRollResetting());
}

struct RevealCase {
    const char* name;
    const char* stateAfterGrant;
    // The two remaining watch states lead to the ad popup; cooldown and not available end the
    // reveals.
    State next;
};

class Reveals : public DailyRewardTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(Reveals, AfterAGrantTheServersStateDecidesOnAnotherBox) {
    ASSERT_NO_FATAL_FAILURE(Collect(GetParam().stateAfterGrant));
    EXPECT_EQ(Manager()->state(), GetParam().next);
    EXPECT_EQ(fake->CountRequests("/freedailyrolls/public/update"), 1u);
    const auto received = Tracked("Received Bonus Rolls");
    ASSERT_EQ(received.size(), 1u);
    // The source names the video that earned this grant. The state after the grant varies by case
    // and must not change the label.
    EXPECT_EQ(std::get<std::string>(*received[0].Find("Source")), "First FBR");
}

INSTANTIATE_TEST_SUITE_P(States, Reveals,
                         ::testing::Values(RevealCase{"second", "WATCH_SECOND_ADD", State::AskForAdReveal},
                                           RevealCase{"third", "WATCH_THIRD_ADD", State::AskForAdReveal},
                                           RevealCase{"cooldown", "ON_COOLDOWN", State::RevealsDone},
                                           RevealCase{"notAvailable", "NOT_AVAILABLE", State::RevealsDone}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer holds a balance of 30 with 10 rolls granted, so the counter first drops to 30 - 10 =
// 20 and ends at 30.
TEST_F(DailyRewardTest, TheRollsCounterDropsToTheBalanceBeforeTheGrantAndCountsUp) {
    Answer("/freedailyrolls/public/update", DailyAnswer("WATCH_SECOND_ADD", 10, 30));
    ASSERT_NO_FATAL_FAILURE(BreakBox());
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::CollectRewards; }, 5));
    auto* counter = Screen()->hud->currenciesHud->GetCurrencyWidget(GlobalEnums::CurrencyType::ROLLS);
    ASSERT_NE(counter, nullptr);
    // Reads the label anew on each call, because the text changes while the app runs.
    auto text = [counter] { return counter->currencyText->text(); };
    EXPECT_TRUE(app.RunUntil([&] { return text() == "20"; }, 3)) << "the balance before the grant";
    ASSERT_TRUE(app.RunUntil([this] { return Manager()->state() == State::AskForAdReveal; }, 10));
    EXPECT_EQ(text(), "30");
}

struct AdCase {
    const char* name;
    bool plugin;
    bool video;
    // False just for the case without a plugin: a plugin that has no video still lets the player
    // go on.
    bool nextBox;
};

class AdFlow : public DailyRewardTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdFlow, TheNextBoxFollowsAShownVideoAndAMissingOneAlike) {
    const AdCase& c = GetParam();
    if (c.plugin) {
        ASSERT_NO_FATAL_FAILURE(WithAds(c.video));
    } else {
        // Removed before the collection, so the accept button finds no plugin to ask.
        PluginsManager::Instance()->ironSourcePluginInstance.reset();
    }
    ASSERT_NO_FATAL_FAILURE(Collect("WATCH_SECOND_ADD"));
    ASSERT_EQ(Manager()->state(), State::AskForAdReveal);
    auto* popup = dynamic_cast<DailyRewardWatchAnotherAdPopup*>(
        ui->GetPopup(GlobalEnums::UIPopupId::DailyRewardWatchAnotherAdPopup));
    ASSERT_NE(popup, nullptr);
    // The picture follows the server's state after the grant, here the second video.
    EXPECT_TRUE(popup->secondAdImage->activeSelf());
    popup->OnAcceptAdButton();
    app.RunFrames(120);
    // Compares two truths, so the case without a plugin also proves that the game has not gone
    // back to rolling.
    EXPECT_EQ(Manager()->state() == State::Rolling, c.nextBox);
    if (c.nextBox) {
        EXPECT_EQ(Manager()->currentBoxIndex, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, AdFlow,
                         ::testing::Values(AdCase{"shown", true, true, true}, AdCase{"noAd", true, false, true},
                                           AdCase{"noPlugin", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardTest, DecliningOptsOutThenDismissesAndOpensTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(Collect("WATCH_SECOND_ADD"));
    auto* popup = dynamic_cast<DailyRewardWatchAnotherAdPopup*>(
        ui->GetPopup(GlobalEnums::UIPopupId::DailyRewardWatchAnotherAdPopup));
    ASSERT_NE(popup, nullptr);
    popup->OnDenyAdButton();
    // Opting out is tracked at the click, before the delay and the dismissal request.
    const auto opted = Tracked("Opted out");
    ASSERT_EQ(opted.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*opted[0].Find("Source")), "Second FBR");
    // 20 frames stay within the one-second delay and the 60 after them pass it, which pins the
    // request between the two counts.
    app.RunFrames(20);
    EXPECT_EQ(fake->CountRequests("/freedailyrolls/public/dismiss"), 0u) << "a second passes first";
    Answer("/freedailyrolls/public/dismiss", DailyAnswer("ON_COOLDOWN"));
    app.RunFrames(60);
    EXPECT_EQ(fake->CountRequests("/freedailyrolls/public/dismiss"), 1u);
    Settle(5);
    EXPECT_EQ(app.ActiveSceneName(), "GameMenu");
}

TEST_F(DailyRewardTest, AFailedDismissalEndsTheVisitOnceWhenItsErrorCloses) {
    ASSERT_NO_FATAL_FAILURE(Collect("WATCH_SECOND_ADD"));
    fake->Enqueue(engine::FakeHttpTransport::Reply(500, ""), "/freedailyrolls/public/dismiss");
    // A second failure is queued so that a repeated request fails as well.
    fake->Enqueue(engine::FakeHttpTransport::Reply(500, ""), "/freedailyrolls/public/dismiss");
    Manager()->DenyAd();
    ASSERT_TRUE(app.RunUntil([this] { return ShownErrorPopup() != nullptr; }, 10));
    // Taken from the log instead of being fixed, so the test does not depend on how often a failed
    // request is repeated.
    const size_t sent = fake->CountRequests("/freedailyrolls/public/dismiss");
    ShownErrorPopup()->OnCloseButton();
    app.RunFrames(120);
    EXPECT_EQ(app.ActiveSceneName(), "GameMenu");
    EXPECT_EQ(fake->CountRequests("/freedailyrolls/public/dismiss"), sent) << "no second dismissal";
    // Showing a screen takes its id off the queue. A MainMenu still waiting here would mean that
    // the visit had been ended twice.
    EXPECT_EQ(std::count(ui->nextScreenIds.begin(), ui->nextScreenIds.end(), GlobalEnums::UIScreenId::MainMenu), 0)
        << "the queued menu was shown once";
}

// Closing the screen differs from declining the video: it leaves without the delay and tells the
// server nothing.
TEST_F(DailyRewardTest, TheCloseButtonLeavesAtOnceWithoutADismissal) {
    Screen()->OnCloseButton();
    Settle(3);
    EXPECT_EQ(app.ActiveSceneName(), "GameMenu");
    EXPECT_EQ(fake->CountRequests("/freedailyrolls/public/dismiss"), 0u);
}

TEST(DailyRewardSource, TheWatchStatesNameTheirVideo) {
    EXPECT_EQ(DailyRewardManager::GetFreeDailyRollSource("WATCH_FIRST_ADD"), "First FBR");
    EXPECT_EQ(DailyRewardManager::GetFreeDailyRollSource("WATCH_SECOND_ADD"), "Second FBR");
    EXPECT_EQ(DailyRewardManager::GetFreeDailyRollSource("WATCH_THIRD_ADD"), "Third FBR");
    // A state with no video to watch has no source, and the result is an empty string.
    EXPECT_EQ(DailyRewardManager::GetFreeDailyRollSource("ON_COOLDOWN"), "");
}

}  // namespace
