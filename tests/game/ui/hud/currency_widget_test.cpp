/*
 * Checks how the amount a currency counter shows moves towards the player's balance. A typical
 * test sets the balance, forces the counter to another amount, then triggers a count-up, single
 * arrivals or a player event and reads the text or currencyAmount as frames run. Ending a collect
 * snaps to the balance, so steps and end are checked apart. For crowns the counter also compares
 * enrolment before and after the collect, so those tests change the player's state between start
 * and end to pick the unlock or swap ending.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "game/competitions/crown_tournament_button.h"
#include "game/ui/hud/crowns_currency_widget.h"
#include "game/ui/hud/tokens_currency_widget.h"
#include "tests/game/ui/hud/hud_fixture.h"

namespace {

using hud_test::HudFixture;
using CurrencyType = GlobalEnums::CurrencyType;

constexpr double kFrame = 1.0 / 64;  // exact in binary, so the clock does not drift

class CurrencyWidgetTest : public HudFixture {
protected:
    // Starts the count-up, runs frames and notes every change of the shown amount with its time
    // after the first one.
    std::vector<std::pair<double, int>> Trace(CurrencyWidget* counter, float maxDuration, double seconds) {
        std::vector<std::pair<double, int>> changes;
        int last = counter->currencyAmount;
        // Negative until the first change; that change becomes time 0, so a delay before it does
        // not appear in the trace.
        double first = -1;
        // Called once after the start and once per frame, so a step made by the start itself is
        // caught, and several steps inside one frame make one entry with the last amount.
        auto note = [&] {
            if (counter->currencyAmount == last) return;
            last = counter->currencyAmount;
            if (first < 0) first = engine::Time::GameTime();
            changes.push_back({engine::Time::GameTime() - first, last});
        };
        counter->UpdateCurrencyWithCollected(maxDuration);
        note();
        // Rounded so that division error cannot drop a frame; 1.5 s gives 96 frames.
        for (int f = 0; f < static_cast<int>(std::lround(seconds / kFrame)); ++f) {
            app.RunFrame(kFrame);
            note();
        }
        return changes;
    }
};

TEST_F(CurrencyWidgetTest, TheCountUpSpreadsItsStepsOverTheDurationOnTheGameClock) {
    struct Case {
        const char* name;
        int difference;
        float maxDuration;
        int increment;
        std::vector<std::pair<double, int>> steps;  // (seconds after the first step, amount shown)
    };
    // The first row waits 0.5 / 5 = 0.1 s between steps. The second steps by 5 and reaches 110
    // after 0.5 / 10 = 0.05 s. With no difference the amount never changes, so its trace is empty.
    const Case cases[] = {
        // A difference below 5 is spread over fifths of the duration.
        {"three", 3, 0.5f, 1, {{0, 101}, {0.1, 102}, {0.2, 103}}},
        {"ten in fives", 10, 0.5f, 5, {{0, 105}, {0.05, 110}}},
        {"none", 0, 0.5f, 1, {}},
    };
    auto* bar = ShowMenu({CurrencyType::TOKENS});
    auto* tokens = bar->GetCurrencyWidget(CurrencyType::TOKENS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tokens->incrementAmount = c.increment;
        player->playerData.balance.tokens = 100 + c.difference;
        bar->ForceUpdateCurrencyText(CurrencyType::TOKENS, 100);
        auto changes = Trace(tokens, c.maxDuration, 1.5);
        ASSERT_EQ(changes.size(), c.steps.size());
        for (size_t i = 0; i < changes.size(); ++i) {
            // Steps land on whole frames, hence a tolerance of two frames, about 0.03 s, still
            // below the closest spacing of 0.05 s.
            EXPECT_NEAR(changes[i].first, c.steps[i].first, 2 * kFrame) << i;
            EXPECT_EQ(changes[i].second, c.steps[i].second) << i;
        }
        EXPECT_EQ(Shown(tokens), std::to_string(100 + c.difference));
    }
}

TEST_F(CurrencyWidgetTest, ALargeDifferenceStepsOncePerFrameForTheDurationThenSnaps) {
    auto* bar = ShowMenu({CurrencyType::TOKENS});
    auto* tokens = bar->GetCurrencyWidget(CurrencyType::TOKENS);
    // A difference of 1000 over 0.5 s would need a step every 0.0005 s, far less than a frame, so
    // the count cannot finish in time.
    player->playerData.balance.tokens = 1100;
    bar->ForceUpdateCurrencyText(CurrencyType::TOKENS, 100);
    auto changes = Trace(tokens, 0.5f, 1.0);
    ASSERT_GE(changes.size(), 2u);
    // One step a frame for about half a second (32 frames), then the end's snap to the balance.
    EXPECT_NEAR(static_cast<double>(changes.size() - 1), 0.5 / kFrame, 2);
    // The entry before the snap: with 33 changes it is the 32nd and shows 132, one more per frame.
    EXPECT_EQ(changes[changes.size() - 2].second, 100 + static_cast<int>(changes.size()) - 1);
    EXPECT_EQ(changes.back().second, 1100);
    EXPECT_NEAR(changes.back().first, 0.5, 2 * kFrame);
}

TEST_F(CurrencyWidgetTest, ArrivalsStepPastTheBalanceAndTheEndSnapsBack) {
    auto* bar = ShowMenu();
    auto* rolls = bar->GetCurrencyWidget(CurrencyType::ROLLS);
    // From 29, two arrivals reach 31, one above the balance; ending brings it down to 30.
    bar->ForceUpdateCurrencyText(CurrencyType::ROLLS, 29);
    bar->StartCollectEffect(CurrencyType::ROLLS);
    bar->PlayCollectEffect(CurrencyType::ROLLS);
    bar->PlayCollectEffect(CurrencyType::ROLLS);
    EXPECT_EQ(Shown(rolls), "31") << "not capped at the balance of 30";
    EXPECT_TRUE(rolls->collectEffect->isPlaying());
    bar->EndCollectEffect(CurrencyType::ROLLS);
    EXPECT_EQ(Shown(rolls), "30");
    app.RunFrames(40);  // 0.5 s later the pulse is put away
    EXPECT_FALSE(rolls->collectEffect->gameObject()->activeSelf());
    EXPECT_TRUE(rolls->gameObject()->activeSelf());
}

TEST_F(CurrencyWidgetTest, ACounterShownOnlyForACollectHidesAfterItUnlessTheTutorialRuns) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "during the tutorial" : "after the tutorial");
        SetTutorialStep(tutorial ? "ROLL_1_STEP" : "NORMAL_FLOW");
        auto* bar = ShowMenu({CurrencyType::TOKENS},
                             tutorial ? GlobalEnums::UIScreenId::Rewards : GlobalEnums::UIScreenId::MainMenu);
        auto* tokens = bar->GetCurrencyWidget(CurrencyType::TOKENS);
        // Hidden by hand, so the collect itself has to show it; activeOnlyForCollect remembers
        // that it should be hidden again.
        tokens->gameObject()->SetActive(false);
        tokens->StartCollectEffect();
        EXPECT_TRUE(tokens->gameObject()->activeSelf());
        EXPECT_EQ(tokens->activeOnlyForCollect, !tutorial);
        tokens->EndCollectEffect();
        app.RunFrames(20);
        EXPECT_TRUE(tokens->gameObject()->activeSelf()) << "not before 0.5 s";
        app.RunFrames(20);
        EXPECT_EQ(tokens->gameObject()->activeSelf(), tutorial);
    }
}

TEST_F(CurrencyWidgetTest, TheBarFollowsThePlayersEventsWhileShown) {
    auto* bar = ShowMenu();
    auto* rolls = bar->GetCurrencyWidget(CurrencyType::ROLLS);
    auto* tokens = bar->GetCurrencyWidget(CurrencyType::TOKENS);
    EXPECT_EQ(Shown(rolls), "30");
    EXPECT_EQ(Shown(tokens), "100");
    // Opts the tokens counter out of the inventory event; the balance and game data events still
    // refresh it.
    tokens->updateAutomatically = false;
    player->playerData.balance.tokens = 150;
    player->playerData.balance.rolls = 40;
    player->OnUpdatePlayerInventory.Raise();
    EXPECT_EQ(Shown(rolls), "40");
    EXPECT_EQ(Shown(tokens), "100") << "does not follow the inventory event";
    player->OnGetBalanceComplete.Raise();
    EXPECT_EQ(Shown(tokens), "150");

    // A cost refreshes only the counter of its currency.
    player->playerData.balance.tokens = 140;
    // Both balances have now changed, so a refresh of the wrong counter would show as 140.
    player->playerData.balance.rolls = 39;
    CostData cost;
    cost.currencyCode = "ROLLS";
    cost.amount = 1;
    player->OnCostPaid.Raise(cost);
    EXPECT_EQ(Shown(rolls), "39");
    EXPECT_EQ(Shown(tokens), "150");
    player->OnGetGameDataComplete.Raise();
    EXPECT_EQ(Shown(tokens), "140");

    // Hidden, it stops listening.
    bar->gameObject()->SetActive(false);
    player->playerData.balance.rolls = 5;
    player->OnGetBalanceComplete.Raise();
    EXPECT_EQ(Shown(rolls), "39");
}

TEST_F(CurrencyWidgetTest, LookupsAnswerTheFirstCounterOfACurrencyOrNone) {
    auto* bar = ShowMenu({CurrencyType::TOKENS, CurrencyType::TOKENS});
    ASSERT_EQ(bar->currencyWidgets.size(), 2u);
    EXPECT_EQ(bar->GetCurrencyWidget(CurrencyType::TOKENS), bar->currencyWidgets[0].Get());
    EXPECT_EQ(bar->GetTargetTransform(CurrencyType::TOKENS), bar->currencyWidgets[0]->targetTransform.Get());
    EXPECT_EQ(bar->GetCurrencyWidget(CurrencyType::ATM_CASH), nullptr);
    EXPECT_EQ(bar->GetTargetTransform(CurrencyType::ATM_CASH), nullptr);
    // These two calls carry no expectation; the test passes if they return.
    bar->StartCollectEffect(CurrencyType::ATM_CASH);                       // nothing to forward to
    bar->ActivateObjCanvasOverrideSorting(CurrencyType::TOKENS, true, 1);  // no canvas: nothing
}

// ---------------------------------------------------------------- crowns

class CrownsCounterTest : public HudFixture {
protected:
    void SetUp() override {
        // Runs first, since the lines below write to player. The four numbers all differ, so a
        // text such as 12/20 tells which tier it was built from.
        HudFixture::SetUp();
        CrownTournamentStatusData crown;
        crown.crownsTotal = 12;
        CrownRoyaleStatusData royale;
        royale.crownsTotal = 3;
        player->crownTournamentStatusData = crown;
        player->crownRoyaleStatusData = royale;
        CrownTournamentSettingsData crownSettings;
        crownSettings.minCrownsRequired = 20;
        CrownRoyaleSettingsData royaleSettings;
        royaleSettings.minCrownsRequired = 50;
        player->crownTournamentSettingsData = crownSettings;
        player->crownRoyaleSettingsData = royaleSettings;
    }
    // Starts from an empty bar and adds a crowns counter linked to its tournament button. A test
    // that needs another starting state has to change player before calling this.
    CrownsCurrencyWidget* Crowns() {
        auto* bar = ShowMenu({});
        app.BeginBuild();
        auto* buttonObject = engine::GameObject::Create("CrownTournamentButton", bar->gameObject());
        button = buttonObject->AddComponent<CrownTournamentButton>();
        auto* counter = HudTemplates::AddCounter<CrownsCurrencyWidget>(
            *bar, HudTemplates::LookOf(CurrencyType::CROWNS), 0);
        counter->crownTournamentButton = button;
        auto* dummy = engine::GameObject::Create("Dummy", bar->gameObject());
        counter->dummyTargetTransform = dummy->AddComponent<engine::RectTransform>();
        // The log records the events in order, which is how the tests tell the four animations
        // apart.
        counter->OnCollectStartEffect.AddListener([this] { log.push_back("start"); });
        counter->OnCollectEndEffect.AddListener([this] { log.push_back("end"); });
        counter->OnCollectEndAndUnlockEffect.AddListener([this] { log.push_back("unlock"); });
        counter->OnCollectEndAndSwapEffect.AddListener([this] { log.push_back("swap"); });
        app.EndBuild();
        // Comes after the links are set, because the shown tier is taken from the button.
        counter->TryUpdateCurrencyUI(false);
        return counter;
    }
    CrownTournamentButton* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(CrownsCounterTest, TheStepIncrementGuardsADifferenceOfZero) {
    struct Case {
        float maxDuration;
        int difference, base, expected;
    };
    // In the fourth row the division counts: 10 / 2 = 5. In the third, 0.25 / 4 falls below one,
    // so the base is used. The second has a base of 3, so a fixed 1 would fail.
    const Case cases[] = {
        {0.25f, 0, 1, 1},  // no division by zero
        {0.25f, 0, 3, 3},  //
        {0.25f, 4, 1, 1},  // below one: the base increment
        {10.0f, 2, 1, 5},  //
        {1.0f, -3, 2, 2},  // negative: the base increment
        {1e30f, 1, 1, 1},  // too large for an integer
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrownsCurrencyWidget::StepIncrement(c.maxDuration, c.difference, c.base), c.expected)
            << c.maxDuration << " / " << c.difference;
}

TEST_F(CrownsCounterTest, TheCounterShowsTheTierTheButtonShowsAgainstItsMinimum) {
    auto* crowns = Crowns();
    EXPECT_EQ(Shown(crowns), "12/20");
    // The button's type is read on the next update, so the text follows after the call below.
    button->currentTournamentType = GlobalEnums::TournamentType::ROYALE;
    crowns->TryUpdateCurrencyUI(false);
    EXPECT_EQ(Shown(crowns), "3/50");
    button->currentTournamentType = GlobalEnums::TournamentType::NONE;
    crowns->TryUpdateCurrencyUI(false);
    EXPECT_EQ(Shown(crowns), "0/0");
}

TEST_F(CrownsCounterTest, ANonEnrolledPlayersCrownsCountUpOnEachArrivalAndEndWithTheUnlock) {
    auto* crowns = Crowns();
    EXPECT_FALSE(crowns->prevEnrolledCrownTournament);
    crowns->StartCollectEffect();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // The server now counts 14 crowns and the player is enrolled.
    player->crownTournamentStatusData->crownsTotal = 14;
    // Changed between start and end: the counter holds the old enrolment and finds the new one at
    // the end, which selects the unlock instead of the plain end.
    player->crownTournamentStatusData->enrolled = true;
    crowns->PlayCollectEffect();
    EXPECT_EQ(crowns->currencyAmount, 12) << "an arrival leaves the amount to its count-up";
    // EndCollectEffect is never called here; the count-up from 12 to 14 ends the collect by
    // itself.
    app.RunFrames(60);
    EXPECT_EQ(Shown(crowns), "14/20");
    EXPECT_EQ(log, (std::vector<std::string>{"start", "unlock"}));
    EXPECT_TRUE(crowns->prevEnrolledCrownTournament) << "sampled again at the end";
    // Enrolled, the crowns fly to the counter itself.
    EXPECT_EQ(crowns->GetTargetTransform(), crowns->dummyTargetTransform.Get());
    EXPECT_EQ(crowns->dummyTargetTransform->anchoredPosition(),
              engine::RectTransform::Of(crowns->transform())->anchoredPosition());
}

TEST_F(CrownsCounterTest, DuringTheCrownStepTheCounterCountsUpSnapsAndStaysWithoutItsEnd) {
    SetTutorialStep("CROWN_STEP");
    auto* crowns = Crowns();
    crowns->StartCollectEffect();
    player->crownTournamentStatusData->crownsTotal = 15;
    crowns->PlayCollectEffect();
    app.RunFrames(90);
    EXPECT_EQ(Shown(crowns), "15/20");
    EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "no end animation";
    EXPECT_TRUE(crowns->gameObject()->activeSelf());
}

TEST_F(CrownsCounterTest, AnEnrolledCrownLeaderReachingTheRoyalePlaysTheSwap) {
    player->crownTournamentStatusData->enrolled = true;
    auto* crowns = Crowns();
    crowns->SetPrevStats();
    ASSERT_TRUE(crowns->prevEnrolledCrownTournament);
    crowns->StartCollectEffect();
    crowns->PlayCollectEffect();
    // crownsTotal is still 12, so the 13 comes from the arrival's step.
    EXPECT_EQ(Shown(crowns), "13/20") << "an enrolled player's counter steps once per arrival";
    // The royale data changes after the arrival and before the end, which is when the swap is
    // chosen.
    player->crownTournamentStatusData->userLeaderboardRank = 1;
    player->crownRoyaleStatusData->eligible = true;
    player->crownRoyaleStatusData->enrolled = true;
    crowns->EndCollectEffect();
    app.RunFrames(2);
    // The exact list also shows that no start event was logged for an enrolled player.
    EXPECT_EQ(log, (std::vector<std::string>{"swap"}));
}

}  // namespace
