/*
 * Checks the homepage widgets that report a world's breakables and progress, driven by session and
 * player events, changed world data and a moved clock. The counter tests build the widget by hand
 * and raise the events of a throw or a board rebuild directly, comparing the running count on
 * screen with the server's count in the world data. The homepage tests take their widgets from the
 * real main menu screen and refresh them through SetData, UpdateUI, frames or a queued server
 * answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/localization.h"
#include "engine/ui/text.h"
#include "game/board/board_object.h"
#include "game/core/server_time.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/homepage/breakables_count_widget.h"
#include "game/homepage/homepage_screen.h"
#include "game/homepage/world_breakables_status_widget.h"
#include "game/homepage/world_progress_widget.h"
#include "game/onboarding/onboarding_manager.h"
#include "tests/game/homepage/homepage_fixture.h"

namespace {

using homepagetest::HomepageFixture;
using homepagetest::TooltipId;
using homepagetest::UIScreenId;
using homepagetest::WorldStatus;

// Holds one counter wired to a session for world_0. The fixture's world starts at 10 of 41, which
// is where the expected texts begin.
class BreakablesCounterTest : public HomepageFixture {
protected:
    void SetUp() override {
        HomepageFixture::SetUp();
        // A fixed term with both placeholders keeps the expected texts independent of the shipped
        // wording.
        engine::Localization::LoadJson(R"({"TXT_COUNTER": "{BR} of {BR_MAX}"})");
        session = engine::GameObject::Create("world_0")->AddComponent<GameplayManager>();
        player->EnterWorld("world_0");
        auto* go = engine::GameObject::Create("Counter");
        // The object stays inactive while it is put together, so the counter has its holder and
        // label by the time it is switched on and first shows the count.
        go->SetActive(false);
        holder = engine::GameObject::Create("Holder", go);
        auto* label = engine::GameObject::Create("Text", holder);
        label->AddComponent<engine::Text>();
        text = label->AddComponent<engine::Localize>();
        text->SetTerm("TXT_COUNTER");
        counter = go->AddComponent<BreakablesCountWidget>();
        counter->breakablesCounterHolder = holder;
        counter->breakablesText = text;
        go->SetActive(true);
    }
    std::string Shown() const { return text->translation(); }
    // The destroyed entry is stored before the event is raised, so a listener that looks at the
    // list already finds it. The ids follow the list size (b0, b1), which keeps them distinct.
    void Break() {
        session->destroyedDestroyableDatas.push_back(
            {"b" + std::to_string(session->destroyedDestroyableDatas.size()), {}});
        session->OnBreakableDestroyed.Raise();
        seen.push_back(Shown());
    }
    BoardObject* NewBoardObject(const std::string& type) {
        auto data = std::make_shared<BoardObjectData>();
        data->type = type;
        auto* object = engine::GameObject::Create(type)->AddComponent<BoardObject>();
        object->boardObjectData = data;
        return object;
    }

    GameplayManager* session = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Localize* text = nullptr;
    BreakablesCountWidget* counter = nullptr;
    std::vector<std::string> seen;
};

// The world data stays at 10 while the counter steps down to 9 and 8 by itself; the roll's end
// then reads the 7. A counter that kept only its own tally would stop at 8.
TEST_F(BreakablesCounterTest, ItFallsPerBreakableDuringTheReplayThenTakesTheServersCount) {
    EXPECT_EQ(Shown(), "10 of 41") << "the server's count when it shows";
    player->OnDiceRollStartComplete.Raise();
    seen.push_back(Shown());
    Break();
    Break();
    World(0).breakablesCount = 7;  // the end reply counts one more, broken by a behaviour
    player->OnDiceRollEndComplete.Raise();
    seen.push_back(Shown());
    EXPECT_EQ(seen, (std::vector<std::string>{"10 of 41", "9 of 41", "8 of 41", "7 of 41"}));
}

TEST_F(BreakablesCounterTest, ItClimbsWhileAClearedBoardIsRebuiltAndSettlesOnTheBatch) {
    World(0).breakablesCount = 0;
    player->OnDiceRollStartComplete.Raise();
    ASSERT_EQ(Shown(), "0 of 41");
    // The reset flag is set before the end event, as it is what keeps the counter at 0 instead of
    // jumping to the new 3.
    player->boardReset = true;
    World(0).breakablesCount = 3;
    player->OnDiceRollEndComplete.Raise();
    EXPECT_EQ(Shown(), "0 of 41") << "the end of the roll does not overwrite the rebuild";
    session->OnCreatedBoardObjectComplete.Raise(NewBoardObject("BREAKABLE"));
    session->OnCreatedBoardObjectComplete.Raise(NewBoardObject("STATIC"));
    // A null object must neither crash the counter nor be counted; with the static one it leaves
    // two of these four events that count.
    session->OnCreatedBoardObjectComplete.Raise(nullptr);
    session->OnCreatedBoardObjectComplete.Raise(NewBoardObject("BREAKABLE"));
    EXPECT_EQ(Shown(), "2 of 41") << "one up per breakable made";
    // The batch event names the type that was finished. Static objects being done says nothing
    // about breakables, so the count stays at 2.
    session->OnCreatedBoardObjectsComplete.Raise("STATIC");
    EXPECT_EQ(Shown(), "2 of 41");
    session->OnCreatedBoardObjectsComplete.Raise("BREAKABLE");
    EXPECT_EQ(Shown(), "3 of 41") << "the server's count once the breakables batch is done";
}

// The counter already stands at 10 when the board is built, so three breakables push it to 13
// until the "ALL" batch brings it back to 10.
TEST_F(BreakablesCounterTest, AWholeBoardBuiltAtOnceEndsOnTheServersCount) {
    for (int i = 0; i < 3; ++i) session->OnCreatedBoardObjectComplete.Raise(NewBoardObject("BREAKABLE"));
    ASSERT_EQ(Shown(), "13 of 41");
    session->OnCreatedBoardObjectsComplete.Raise("ALL");
    EXPECT_EQ(Shown(), "10 of 41") << "not the server's count plus every breakable built";
}

TEST_F(BreakablesCounterTest, AHiddenCounterNoLongerFollowsTheSession) {
    counter->gameObject()->SetActive(false);
    World(0).breakablesCount = 4;
    session->OnBreakableDestroyed.Raise();
    session->OnCreatedBoardObjectsComplete.Raise("BREAKABLE");
    session->OnCreatedBoardObjectComplete.Raise(NewBoardObject("BREAKABLE"));
    // The field is read because the text could be stale while hidden. Still being 10, with 4 in
    // the world data, shows that none of the three events got through.
    EXPECT_EQ(counter->breakablesCount, 10);

    // Shown again it listens once, not twice.
    counter->gameObject()->SetActive(true);
    ASSERT_EQ(Shown(), "4 of 41");
    // Starting from the 4 read on showing, one event must give 5; a second subscription left over
    // from before would give 6.
    session->OnCreatedBoardObjectComplete.Raise(NewBoardObject("BREAKABLE"));
    EXPECT_EQ(Shown(), "5 of 41");
}

// Only the holder is hidden, not the counter's own object: a disabled counter stops listening and
// would miss the event that should bring it back.
TEST_F(BreakablesCounterTest, TheCounterShowsOnlyOnceTheTutorialIsDone) {
    auto setStep = [this](const std::string& step) {
        UserAppStatus status;
        status.onBoardingStep = step;
        player->userAppStatus = status;
    };
    setStep("ROLL_1_STEP");
    player->OnDiceRollStartComplete.Raise();
    EXPECT_FALSE(holder->activeSelf());
    setStep("NORMAL_FLOW");
    player->OnDiceRollStartComplete.Raise();
    EXPECT_TRUE(holder->activeSelf());
}

// Uses the widgets of the real main menu screen, so the screen has to be shown and run for a frame
// before they are fetched.
class HomepageWidgetsTest : public HomepageFixture {
protected:
    void SetUp() override {
        HomepageFixture::SetUp();
        ui->ShowScreen(UIScreenId::MainMenu, false, false);
        app.RunFrame(1.0 / 60);
        screen = dynamic_cast<HomepageScreen*>(ui->GetScreen(UIScreenId::MainMenu));
        ASSERT_NE(screen, nullptr);
        status = screen->worldBreakablesStatusWidget.Get();
    }
    static bool Shown(const engine::Ref<engine::Localize>& t) { return t->gameObject()->activeSelf(); }
    HomepageScreen* screen = nullptr;
    WorldBreakablesStatusWidget* status = nullptr;
};

TEST_F(HomepageWidgetsTest, BreakablesLeftShowTheCountAndTheRewardsByCompletion) {
    for (WorldStatus worldStatus : {WorldStatus::Unlocked, WorldStatus::Completed}) {
        World(0).breakablesCount = 3;
        World(0).worldStatus = worldStatus;
        status->SetData("world_0");
        EXPECT_TRUE(Shown(status->breakablesLeftText));
        EXPECT_EQ(status->breakablesLeftText->translation(), "3 boxes left to break");
        EXPECT_FALSE(Shown(status->breakablesResetText));
        EXPECT_TRUE(status->rewardsPanel->activeSelf());
        // Each reward entry has two layers, and exactly one may show: the active one for a
        // completed world, the locked one otherwise.
        bool completed = worldStatus == WorldStatus::Completed;
        for (auto& entry : status->completedWorldRewards) {
            EXPECT_EQ(entry->activeLayer->activeSelf(), completed);
            EXPECT_EQ(entry->lockedLayer->activeSelf(), !completed);
        }
    }
}

TEST_F(HomepageWidgetsTest, NoBreakablesLeftShowTheResetCountdownTickingEveryFrame) {
    World(0).breakablesCount = 0;
    // The reset time is in seconds and the device clock in milliseconds: 90 s ahead, moving the
    // clock by 30,000 ms leaves 60 s, and by 600,000 ms puts the reset 510 s in the past. SetData
    // is not called in between, so the frame alone must update the text.
    player->playerLocalData.breakablesResetTime = ServerTime::Current() + 90;
    status->SetData("world_0");
    EXPECT_FALSE(Shown(status->breakablesLeftText));
    EXPECT_FALSE(status->rewardsPanel->activeSelf());
    ASSERT_TRUE(Shown(status->breakablesResetText));
    EXPECT_EQ(status->breakablesResetText->translation(), "New boxes in " + ServerTime::GetTimeAsString(90));
    engine::DeviceClock::Set(kNowMs + 30'000);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(status->breakablesResetText->translation(), "New boxes in " + ServerTime::GetTimeAsString(60));
    engine::DeviceClock::Set(kNowMs + 600'000);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(status->breakablesResetText->translation(), "New boxes in " + ServerTime::GetTimeAsString(0))
        << "a reset time in the past shows zero";
    status->SetData("world_9");
    EXPECT_TRUE(Shown(status->breakablesResetText)) << "a world outside the list counts no breakables";
}

TEST_F(HomepageWidgetsTest, TheProgressTooltipShowsOnlyBelowFullProgress) {
    auto* progress = screen->worldProgressWidget.Get();
    progress->gameObject()->SetActive(true);
    World(0).tokensToUnlockNext = 100;
    World(0).collectedTokens = 99;
    progress->SetData("world_0");
    EXPECT_FLOAT_EQ(progress->progressSlider->value(), 0.99f);
    EXPECT_FALSE(progress->progressSlider->interactable);
    progress->OnTooltipButton();
    EXPECT_NE(ShownTooltip(TooltipId::HomepageWorldProgressTooltip), nullptr);
    // The first tooltip has to go, or the check below would find it still showing.
    ui->HideAllToolips();
    World(0).collectedTokens = 100;
    progress->UpdateUI();
    progress->OnTooltipButton();
    EXPECT_EQ(ShownTooltip(TooltipId::HomepageWorldProgressTooltip), nullptr);
    app.RunFrames(200);
}

// The bar follows the answers while it shows: a throw's end moves it, without a new visit.
TEST_F(HomepageWidgetsTest, TheProgressBarFollowsTheAnswersWhileShown) {
    auto* progress = screen->worldProgressWidget.Get();
    progress->gameObject()->SetActive(true);
    World(0).tokensToUnlockNext = 500;
    World(0).collectedTokens = 0;
    progress->SetData("world_0");
    ASSERT_FLOAT_EQ(progress->progressSlider->value(), 0.0f);
    // Ending a game needs one that was started, so its id and dice are put in place by hand.
    DiceGameStartData game;
    game.gameId = "g-1";
    game.diceRolls = {3, 4};
    player->diceGameStartData = game;
    // Queued before the call so that the reply is waiting when the request goes out.
    Answer("/dicegame/end", nlohmann::json{{"code", 200},
                                           {"balance", {{"uid", "p-1"}, {"rolls", 29}, {"tokens", 42}}},
                                           {"userProgress", {{"worldId", "world_0"}, {"collectedTokens", 42}}}});
    player->DiceGameEnd("world_0", 0, 0);
    Settle();
    // 42 of 500 tokens, reached without another SetData or UpdateUI.
    EXPECT_FLOAT_EQ(progress->progressSlider->value(), 42.0f / 500.0f);
}

}  // namespace
