/*
 * Checks the crown and royale entry pages and the TournamentTier functions that replace
 * placeholders in their texts. The page tests put the periods and statuses they depend on into the
 * shared player first and then show the container, because the page draws from those records. What
 * the page shows is read back from its slider, texts, lock and canvas layers. The hook test calls
 * the functions on plain strings, with no page open, so a wrong replacement can be told apart from
 * a drawing problem.
 */
#include "game/competitions/tournament_entry_popups.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/competitions/tournament_tier.h"
#include "tests/game/competitions/tournament_pages_fixture.h"

namespace {

using competitionstest::Crown;
using competitionstest::Royale;

class TournamentEntryPopupsTest : public competitionstest::TournamentPagesFixture {};

TEST_F(TournamentEntryPopupsTest, TheProgressBarHoldsCrownsAgainstTheRequirement) {
    struct Case {
        int crowns, required;
        float value;
    };
    // The bar value is crowns over requirement, held to the range 0 to 1: 30/40 gives 0.75, while
    // 50/40 would be 1.25 and stops at 1. With a requirement of 0 there is nothing to divide by,
    // and the bar is expected to be full.
    for (const Case c : {Case{30, 40, 0.75f}, Case{50, 40, 1}, Case{0, 40, 0}, Case{5, 0, 1}}) {
        SetPeriods(kNow + 100, kNow + 100, c.required);
        SetStatuses(Crown(false, 0, c.crowns), Royale(false, false, 0));
        auto* page = ShowPage<CrownTournamentEntryPopup>(UIPopupId::TournamentEntryPopup, TournamentType::CROWN);
        ASSERT_NE(page, nullptr);
        EXPECT_FLOAT_EQ(page->progressSlider->value(), c.value) << c.crowns << "/" << c.required;
        EXPECT_EQ(Line(page->jackpotCashAmountText), "$100");
        EXPECT_EQ(Text(LastTracked("Viewed Pop Up"), "Source"), "Crown Tournament Entry");
        // The popup has to be hidden before the next case. Asking for a container that is already
        // the current popup returns null, and the ASSERT at the top of the loop would then fail.
        ui->HidePopup(UIPopupId::TournamentEntryPopup, false);
        Settle(1);
    }
}

TEST_F(TournamentEntryPopupsTest, TheRoyalePageLocksForPlayersNotEligibleAndKeepsWhatItHasWithoutSettings) {
    // The fourth argument is the royale requirement and the last argument of Royale the player's
    // crowns, so the bar should read 30/40 = 0.75. The crown requirement of 10 must not leak into
    // it.
    SetPeriods(kNow + 100, kNow + 100, 10, 40);
    SetStatuses(Crown(true, 1, 30), Royale(true, false, 0, 30));
    auto* page = ShowPage<RoyaleTournamentEntryPopup>(UIPopupId::TournamentEntryPopup, TournamentType::ROYALE);
    EXPECT_FALSE(Shown(page->lockWidget.Get()));
    EXPECT_EQ(Line(page->jackpotCashAmountText), "$500");
    EXPECT_FLOAT_EQ(page->progressSlider->value(), 0.75f);
    EXPECT_EQ(Text(LastTracked("Viewed Pop Up"), "Source"), "Crown Royale Entry");
    ui->HidePopup(UIPopupId::TournamentEntryPopup, false);

    // With both royale records gone the page cannot tell whether the player is eligible, so it
    // must lock. The jackpot and the bar have no new source and keep the values of the first show.
    player->crownRoyaleStatusData.reset();
    player->crownRoyaleSettingsData.reset();
    // The pointer from the first show is used again below, which relies on the hidden container
    // being shown anew and not rebuilt.
    ShowPage<RoyaleTournamentEntryPopup>(UIPopupId::TournamentEntryPopup, TournamentType::ROYALE);
    EXPECT_TRUE(Shown(page->lockWidget.Get()));
    EXPECT_EQ(Line(page->jackpotCashAmountText), "$500") << "left as it was";
    EXPECT_FLOAT_EQ(page->progressSlider->value(), 0.75f);
}

TEST_F(TournamentEntryPopupsTest, TheHooksFillTheTiersRecordsAndLeaveWhatTheyLack) {
    // The crown period ends in 3600 s, shown as 01:00:00. The royale one ends in 90061 s, which is
    // one day, one hour, one minute and one second, so the timer changes to the day wording and
    // drops the rest: "1 days".
    SetPeriods(kNow + 3600, kNow + 90061, 10, 50);
    player->commonTournamentSettingsData->superCrownCrownsMin = 10;
    player->commonTournamentSettingsData->superCrownCrownsMax = 50;
    player->commonTournamentSettingsData->diceRollDoublesCrowns = 2;
    SetStatuses(Crown(false, 0, 7), Royale(true, false, 0, 12));
    // The day form of the timer comes from this term, so it must be set before the timerInDays
    // case runs.
    engine::Localization::SetTerm("TXT_TIME_DAYS", "{DD} days");
    using TournamentTier::FillGoal1;
    using TournamentTier::FillGoal2;
    using TournamentTier::FillProgress;
    using TournamentTier::FillRequirement;
    using TournamentTier::FillTimer;
    const auto CROWN = TournamentType::CROWN;
    const auto ROYALE = TournamentType::ROYALE;
    struct Case {
        const char* name;
        // A hook edits the string in place, so the loop hands it a copy of the input and compares
        // that copy afterwards.
        std::function<void(std::string&)> hook;
        std::string in, out;
    };
    // Text around a placeholder must survive, and a string without one comes back unchanged. The
    // tier picks the record: the same "{CRW_REQ}" becomes 10 for crown and 50 for royale, while
    // NONE has no record and leaves the placeholder standing.
    const std::vector<Case> cases = {
        {"requirement", [&](std::string& t) { FillRequirement(t, CROWN); }, "need {CRW_REQ}", "need 10"},
        {"royaleRequirement", [&](std::string& t) { FillRequirement(t, ROYALE); }, "{CRW_REQ}", "50"},
        {"progress", [&](std::string& t) { FillProgress(t, CROWN); }, "{CRW}/{CRW_REQ}", "7/10"},
        {"royaleProgress", [&](std::string& t) { FillProgress(t, ROYALE); }, "{CRW}/{CRW_REQ}", "12/50"},
        {"timer", [&](std::string& t) { FillTimer(t, CROWN); }, "in {CRW_TIMER}", "in 01:00:00"},
        {"timerInDays", [&](std::string& t) { FillTimer(t, ROYALE); }, "{CRW_TIMER}", "1 days"},
        {"goal1", [&](std::string& t) { FillGoal1(t); }, "{CRW_GOAL1}", "10-50"},
        {"goal2", [&](std::string& t) { FillGoal2(t); }, "x{CRW_GOAL2}", "x2"},
        {"noPlaceholder", [&](std::string& t) { FillTimer(t, CROWN); }, "soon", "soon"},
        {"empty", [&](std::string& t) { FillRequirement(t, CROWN); }, "", ""},
        {"noTier", [&](std::string& t) { FillRequirement(t, TournamentType::NONE); }, "{CRW_REQ}", "{CRW_REQ}"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        c.hook(text);
        EXPECT_EQ(text, c.out) << c.name;
    }

    // A period that ended reads zero; records not in yet leave their placeholders.
    engine::DeviceClock::Set((kNow + 4000) * 1000);
    // The clock now stands 400 s past the crown period's end (4000 - 3600), and the remaining time
    // stops at zero instead of going negative.
    std::string ended = "{CRW_TIMER}";
    FillTimer(ended, CROWN);
    EXPECT_EQ(ended, "00:00:00");
    player->crownTournamentStatusData.reset();
    player->commonTournamentSettingsData.reset();
    std::string progress = "{CRW}/{CRW_REQ}", goal = "{CRW_GOAL1}";
    // Without the status record neither placeholder of the progress text is replaced, so no
    // half-filled "{CRW}/10" can appear.
    FillProgress(progress, CROWN);
    FillGoal1(goal);
    EXPECT_EQ(progress, "{CRW}/{CRW_REQ}");
    EXPECT_EQ(goal, "{CRW_GOAL1}");
}

TEST_F(TournamentEntryPopupsTest, ThePagesTextsShowTheHooksWorkAndTheCountdownTicks) {
    SetPeriods(kNow + 3600, kNow + 3600, 10, 50);
    SetStatuses(Crown(false, 0, 4), Royale(false, false, 0));
    auto* page = ShowPage<CrownTournamentEntryPopup>(UIPopupId::TournamentEntryPopup, TournamentType::CROWN);
    EXPECT_EQ(Line(page->remainingTimeText), "left 01:00:00");
    // Five seconds off 3600 leave 3595 s, which reads 00:59:55. The page stays open throughout, so
    // the new text must come from its own updates.
    engine::DeviceClock::Set(kNowMs + 5000);
    Settle(1);
    EXPECT_EQ(Line(page->remainingTimeText), "left 00:59:55");
}

TEST_F(TournamentEntryPopupsTest, TheHintsRaisesOnTheRoyalePageDropWhenTheContainerCloses) {
    SetStatuses(Crown(true, 1), Royale(true, false, 0));
    auto* page = ShowPage<RoyaleTournamentEntryPopup>(UIPopupId::TournamentEntryPopup, TournamentType::ROYALE);
    // The prize highlight is placed one below the order passed in: 5 puts the titles at 5 and the
    // highlight at 4. The same offset explains the -1 it has after the reset to 0.
    page->ActivateOnboardingHitCanvasOverrideSorting(true, 5);
    EXPECT_TRUE(page->titleCanvasOverrideSortingObjects->overrideSorting);
    EXPECT_EQ(page->titleCanvasOverrideSortingObjects->sortingOrder, 5);
    EXPECT_EQ(page->jackpotTitleCanvasOverrideSortingObjects->sortingOrder, 5);
    EXPECT_TRUE(page->prizeHighlightCanvasOverrideSortingObjects->overrideSorting);
    EXPECT_EQ(page->prizeHighlightCanvasOverrideSortingObjects->sortingOrder, 4);
    // The page's reset is not called directly here. Hiding the container has to pass the drop on
    // to its pages.
    ui->HidePopup(UIPopupId::TournamentEntryPopup, false);
    for (auto* layer : {page->titleCanvasOverrideSortingObjects.Get(), page->jackpotTitleCanvasOverrideSortingObjects.Get()}) {
        EXPECT_FALSE(layer->overrideSorting);
        EXPECT_EQ(layer->sortingOrder, 0);
    }
    EXPECT_FALSE(page->prizeHighlightCanvasOverrideSortingObjects->overrideSorting);
    EXPECT_EQ(page->prizeHighlightCanvasOverrideSortingObjects->sortingOrder, -1);
}

TEST_F(TournamentEntryPopupsTest, TheTooltipOpensAndCloses) {
    auto* page = ShowPage<CrownTournamentEntryPopup>(UIPopupId::TournamentEntryPopup, TournamentType::CROWN);
    EXPECT_FALSE(Shown(page->tooltip.Get()));
    // The button handlers are called directly, so this covers what they do to the tooltip and not
    // how a click reaches them.
    page->OnOpenTooltipButton();
    EXPECT_TRUE(Shown(page->tooltip.Get()));
    page->OnCloseTooltipButton();
    EXPECT_FALSE(Shown(page->tooltip.Get()));
}

}  // namespace
