/*
 * Drives the jackpot widget, its board panel and the jackpot popups through the events of a dice
 * roll, then reads back texts, icons and closed popups. A test stores a jackpot record in the
 * player's data, builds a widget around it and raises roll or reset events that make the widget
 * read the record again. Icon events land in the fixture's vectors, which are refilled whenever a
 * widget is built. The popup tests add a gameplay screen, a prize to collect and a log of closed
 * popups, and run frames until timed animations end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/ui/localize.h"
#include "game/core/server_time.h"
#include "game/gameplay/end_game_popup.h"
#include "game/jackpot/jackpot_board_panel.h"
#include "game/jackpot/jackpot_popups.h"
#include "game/ui/hud/currencies_hud.h"
#include "tests/game/gameplay/roll_ui_fixture.h"

namespace {

using rollui_test::RollUiFixture;

constexpr int64_t kNow = 1'800'000'000;

class JackpotTest : public RollUiFixture {
protected:
    // The base fixture goes first because SetJackpot writes through its player. The clock takes
    // milliseconds, while kNow and the end time are in seconds.
    void SetUp() override {
        RollUiFixture::SetUp();
        engine::DeviceClock::Set(kNow * 1000);
        engine::Localization::SetTerm("TXT_T_PRIZE", "Jackpot {TK}");
        SetJackpot({1, 6}, "IN_PROGRESS");
    }
    // The default end lies 3661 seconds after kNow, which is 1 h 1 min 1 s and reads 01:01:01 in
    // the countdown. The values are the doubles rolled so far, from 1 to 6.
    void SetJackpot(std::vector<int32_t> values, std::string status, int64_t endTime = kNow + 3661) {
        // Answers replace the record as a whole.
        Jackpot jackpot;
        jackpot.uid = "jp-1";
        jackpot.worldId = "world_0";
        jackpot.endTime = endTime;
        jackpot.values = std::move(values);
        jackpot.status = std::move(status);
        auto& worlds = player->playerData.worldDefinitionDTOs;
        // The world is created once, with a prize of 500. Later calls swap just its jackpot, so a
        // jackpotBonusToken changed by a test survives, as the reset test needs for its 800.
        if (worlds.empty()) {
            PlayerWorldProgressData world;
            world.worldId = "world_0";
            world.jackpotBonusToken = 500;
            worlds.push_back(world);
        }
        worlds[0].jackpot = jackpot;
    }
    // The object stays inactive until its texts and six icons are wired, so activation finds the
    // lists filled. A second call repoints prizeText and clears both vectors, while the icons of
    // the earlier widget keep writing to those same vectors.
    template <class W>
    W* MakeWidget() {
        auto* go = engine::GameObject::Create("Jackpot");
        go->AddComponent<engine::RectTransform>();
        go->SetActive(false);
        auto* widget = go->AddComponent<W>();
        auto* prize = engine::GameObject::Create("Prize", go);
        prize->AddComponent<engine::RectTransform>();
        prizeText = prize->AddComponent<engine::Text>();
        auto* localize = prize->AddComponent<engine::Localize>();
        widget->jackpotValueTexts.push_back(localize);
        auto* ends = engine::GameObject::Create("EndsIn", go);
        ends->AddComponent<engine::RectTransform>();
        widget->jackpotEndTimeText = ends->AddComponent<engine::Text>();
        completions.assign(6, 0);
        shownRolled.assign(6, false);
        for (int i = 0; i < 6; ++i) {
            auto* item = engine::GameObject::Create("Double", go)->AddComponent<JackpotDiceItem>();
            // Slot i belongs to the double of i + 1, so the values {1, 6} light slots 0 and 5. The
            // index is captured by value because the events fire after the loop has ended.
            item->onCompleteEvent.AddListener([this, i] { ++completions[static_cast<size_t>(i)]; });
            item->completedEvent.AddListener([this, i] { shownRolled[static_cast<size_t>(i)] = true; });
            item->nonCompletedEvent.AddListener([this, i] { shownRolled[static_cast<size_t>(i)] = false; });
            widget->dicesList.push_back(item);
        }
        go->SetActive(true);
        localize->SetTerm("TXT_T_PRIZE");
        widget->SetData("world_0");
        return widget;
    }
    // The dice game is ready, then its end reply brings the jackpot as the server has it now.
    void PlayRoll(std::vector<int32_t> values, std::string status) {
        // The start event has to come while the old record is still in place, since new doubles
        // are told apart from the ones known at that moment. With {1, 6} before and {1, 6, 4}
        // after, 4 is new.
        player->OnDiceRollStartComplete.Raise();
        SetJackpot(std::move(values), std::move(status));
        player->OnDiceRollEndComplete.Raise();
    }

    engine::Text* prizeText = nullptr;
    std::vector<int> completions;
    std::vector<bool> shownRolled;
};

// The first widget serves for prize and icons, a second one for the countdown. Moving the clock to
// 90000 seconds before the end leaves 25 hours, more than a day, and the widget must then agree
// with the format of ServerTime.
TEST_F(JackpotTest, TheWidgetShowsThePrizeTheCountdownAndTheDoubles) {
    MakeWidget<JackpotWidget>();
    EXPECT_EQ(prizeText->text(), "Jackpot 500");
    EXPECT_EQ(shownRolled, (std::vector<bool>{true, false, false, false, false, true}));
    auto* widget = MakeWidget<JackpotWidget>();
    EXPECT_EQ(widget->jackpotEndTimeText->text(), "01:01:01");
    engine::DeviceClock::Set((kNow + 3661 - 90000) * 1000);
    SetJackpot({1, 6}, "IN_PROGRESS", kNow + 3661);
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(widget->jackpotEndTimeText->text(), ServerTime::GetTimeAsString(90000));
}

// Going from {1, 6} to {1, 6, 4} may play slot 3 and no other. Sending the same values again
// clears HasNewDouble, so the flag describes the latest roll and does not accumulate.
TEST_F(JackpotTest, ARollThatAddsADoublePlaysThatIconOnly) {
    auto* panel = MakeWidget<JackpotBoardPanel>();
    int doubles = 0, completes = 0;
    panel->onJackpotDoubleEvent.AddListener([&] { ++doubles; });
    panel->onJackpotCompleteEvent.AddListener([&] { ++completes; });
    PlayRoll({1, 6, 4}, "IN_PROGRESS");
    EXPECT_EQ(completions, (std::vector<int>{0, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(panel->HasNewDouble());
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(completes, 0);
    // A roll without a new double plays nothing.
    PlayRoll({1, 6, 4}, "IN_PROGRESS");
    EXPECT_FALSE(panel->HasNewDouble());
    EXPECT_EQ(doubles, 1);
}

// The record lacks 4, so the roll brings the last of the six doubles, and the complete event takes
// the place of the double event. The completed and not completed events are a separate pair that
// UpdateUI raises from the status. Listeners are attached after MakeWidget, which keeps its own
// refresh out of the counts.
TEST_F(JackpotTest, TheSixthDoubleCompletesTheJackpot) {
    SetJackpot({1, 2, 3, 5, 6}, "IN_PROGRESS");
    auto* panel = MakeWidget<JackpotBoardPanel>();
    int doubles = 0, complete = 0, completed = 0, notCompleted = 0;
    panel->onJackpotDoubleEvent.AddListener([&] { ++doubles; });
    panel->onJackpotCompleteEvent.AddListener([&] { ++complete; });
    panel->onJackpotCompletedEvent.AddListener([&] { ++completed; });
    panel->onJackpotNotCompletedEvent.AddListener([&] { ++notCompleted; });
    panel->UpdateUI();
    EXPECT_EQ(notCompleted, 1);
    PlayRoll({1, 2, 3, 4, 5, 6}, "COMPLETED");
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(doubles, 0);
    panel->UpdateUI();
    EXPECT_EQ(completed, 1);
}

// The end event comes without a start event, so there is nothing to compare with: the added 4 must
// not pass for a new double.
TEST_F(JackpotTest, WithoutAPreviousRecordNothingIsNew) {
    auto* widget = MakeWidget<JackpotWidget>();
    SetJackpot({1, 6, 4}, "IN_PROGRESS");
    player->OnDiceRollEndComplete.Raise();
    EXPECT_FALSE(widget->HasNewDouble());
    EXPECT_EQ(completions, std::vector<int>(6, 0));
}

// The data changes first and the event comes last, because the widget reads on the event. The
// empty list has to switch slots 0 and 5 off again.
TEST_F(JackpotTest, AResetRefreshesTheWidget) {
    MakeWidget<JackpotWidget>();
    player->playerData.worldDefinitionDTOs[0].jackpotBonusToken = 800;
    SetJackpot({}, "IN_PROGRESS");
    player->OnJackpotReset.Raise();
    EXPECT_EQ(prizeText->text(), "Jackpot 800");
    EXPECT_EQ(shownRolled, std::vector<bool>(6, false));
}

// ---------------------------------------------------------------- popups

class JackpotPopupsTest : public JackpotTest {
protected:
    // The currencies bar is taken from the current screen, so Gameplay has to be up before a
    // collect popup opens.
    void SetUp() override {
        JackpotTest::SetUp();
        ui->ShowScreen(UIScreenId::Gameplay, false, false);
        app.RunFrame(1.0 / 60);
        RewardResultData reward;
        reward.currencyCode = "TOKENS";
        reward.amount = 500;
        player->collectJackpotRewardData = reward;
        ui->OnClosePopup.Add([this](UIPopupId id, bool) { closed.push_back(id); });
    }
    std::vector<UIPopupId> closed;
};

TEST_F(JackpotPopupsTest, TheCollectPopupFliesFromEveryStartAndClosesWhenTheLastLands) {
    auto* popup = dynamic_cast<JackpotCollectPopup*>(ui->ShowPopup(UIPopupId::JackpotCollectPopup, true));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->tokensCollectAnimStartTransform.size(), 2u);
    Wait(0.6);  // its opening ends and the flights start
    EXPECT_TRUE(popup->collectAnimStarted);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    // At most 600 frames, ten seconds at 60 a second, so a flight that never lands fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 600 && closed.empty(); ++i) app.RunFrame(1.0 / 60);
    EXPECT_EQ(closed, std::vector<UIPopupId>{UIPopupId::JackpotCollectPopup});
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// The balance already holds the prize when the popup shows: the counter starts below it, counts up
// as the tokens land and never shows more than the balance.
TEST_F(JackpotPopupsTest, TheCollectFlightCountsUpToTheBalanceNeverPastIt) {
    auto* bar = ui->GetCurrentCurrenciesHud();
    ASSERT_NE(bar, nullptr);
    auto* tokens = bar->GetCurrencyWidget(CurrencyType::TOKENS);
    ASSERT_NE(tokens, nullptr);
    player->playerData.balance.tokens = 600;  // 100 and the prize of 500
    // Brings the bar to the full 600 first. The popup then has to set it back to 600 - 500 = 100
    // as the flights start.
    player->OnUpdatePlayerInventory.Raise();
    ASSERT_EQ(tokens->currencyAmount, 600);
    ui->ShowPopup(UIPopupId::JackpotCollectPopup, true);
    Wait(0.6);
    EXPECT_EQ(tokens->currencyAmount, 100) << "the flights start from the balance before the prize";
    int highest = tokens->currencyAmount;
    for (int i = 0; i < 600 && closed.empty(); ++i) {
        app.RunFrame(1.0 / 60);
        highest = std::max(highest, tokens->currencyAmount);
    }
    ASSERT_FALSE(closed.empty());
    EXPECT_LE(highest, 600);
    EXPECT_EQ(tokens->currencyAmount, 600);
}

TEST_F(JackpotPopupsTest, ACollectPopupWithNothingToFlyClosesAtOnce) {
    auto* popup = dynamic_cast<JackpotCollectPopup*>(ui->ShowPopup(UIPopupId::JackpotCollectPopup, true));
    ASSERT_NE(popup, nullptr);
    // With no starting point there is no landing to wait for, so the close has to happen within
    // the call itself; no frame runs in between.
    popup->tokensCollectAnimStartTransform.clear();
    popup->StartCollectAnim();
    EXPECT_EQ(closed, std::vector<UIPopupId>{UIPopupId::JackpotCollectPopup});
}

using UIPopupId = GlobalEnums::UIPopupId;

struct TwoButtonCase {
    std::string name;
    UIPopupId popup;
    bool withCallback;
    bool hasCloseButton;
    bool pressClose;  // else the second button
};

class AssetTextPopupTest : public JackpotPopupsTest, public ::testing::WithParamInterface<TwoButtonCase> {};

TEST_P(AssetTextPopupTest, EitherButtonRunsTheCallbackOnceAndCloses) {
    const TwoButtonCase& c = GetParam();
    int calls = 0;
    auto properties = std::make_shared<GenericPopupProperties>();
    properties->hasCloseButton = c.hasCloseButton;
    // Without a callback closeProperties stays null, and a press still has to close the popup. The
    // callback is set on the close properties alone, yet button1 must run it too.
    if (c.withCallback) {
        properties->closeProperties = std::make_shared<GenericButtonProperties>();
        properties->closeProperties->callback = [&] { ++calls; };
    }
    ui->ShowGenericPopup(c.popup, properties, true, true);
    auto* popup = dynamic_cast<GenericPopup*>(ui->GetPopup(c.popup));
    ASSERT_NE(popup, nullptr);
    engine::Button* button1 = nullptr;
    if (auto* timeUp = dynamic_cast<JackpotTimeUpPopup*>(popup)) button1 = timeUp->button1.Get();
    if (auto* endGame = dynamic_cast<EndGamePopup*>(popup)) button1 = endGame->button1.Get();
    ASSERT_NE(button1, nullptr);
    EXPECT_EQ(popup->closeButton->gameObject()->activeSelf(), c.hasCloseButton);
    ASSERT_TRUE((c.pressClose ? popup->closeButton.Get() : button1)->Click());
    EXPECT_EQ(calls, c.withCallback ? 1 : 0);
    EXPECT_EQ(closed, std::vector<UIPopupId>{c.popup});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetTextPopupTest,
    ::testing::Values(TwoButtonCase{"TimeUpByItsButton", UIPopupId::JackpotTimeUpPopup, true, true, false},
                      TwoButtonCase{"TimeUpByClose", UIPopupId::JackpotTimeUpPopup, true, true, true},
                      TwoButtonCase{"EndGameWithoutCallback", UIPopupId::EndGamePopup, false, true, true},
                      TwoButtonCase{"EndGameWithoutCloseButton", UIPopupId::EndGamePopup, false, false, false}),
    [](const auto& info) { return info.param.name; });

// The tap has to carry the world id to the popup and on to the popup's own inner widget, whose
// value of 500 is that world's jackpotBonusToken.
TEST_F(JackpotPopupsTest, TheWidgetsTapOpensThePopupOfItsWorld) {
    auto* widget = MakeWidget<JackpotWidget>();
    widget->OnButton();
    auto* popup = dynamic_cast<JackpotPopup*>(ui->GetPopup(UIPopupId::JackpotPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->worldId, "world_0");
    ASSERT_NE(popup->jackpotWidget.Get(), nullptr);
    EXPECT_EQ(popup->jackpotWidget->worldId, "world_0");
    EXPECT_EQ(popup->jackpotWidget->jackpotValue, 500);
}

}  // namespace
