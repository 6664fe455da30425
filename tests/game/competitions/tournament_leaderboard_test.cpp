/*
 * Checks the crown and royale leaderboard pages from the request they send to the rows they draw.
 * The usual path is to show a page, which sends the fetch, then answer it through the fake
 * transport, after which the page fills its rows and decides whether the player's pinned row
 * shows. The order matters, since an answer needs a request already waiting. Scrolling reruns the
 * pin decision, so the tests move the list and look again. The remaining tests cover what must be
 * reset between answers, tabs and shows, because pages and their containers outlive a single show.
 */
#include "game/competitions/tournament_leaderboard_popups.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/competitions/tournament_pages_fixture.h"

namespace {

using competitionstest::Crown;
using competitionstest::Royale;
using nlohmann::json;

using CrownPage = CrownTournamentLeaderboardPopup;
using RoyalePage = RoyaleTournamentLeaderboardPopup;

// Builds the rows of the crown answer body. The first name is dereferenced without a check, so the
// entries passed in must have one, as those made by CrownEntry do.
json AsJson(const std::vector<CrownTournamentLeaderboardEntryData>& list) {
    json rows = json::array();
    for (auto& e : list)
        rows.push_back({{"firstName", *e.firstName}, {"rank", e.rank}, {"crowns", e.crowns}, {"rewardImageUrl", ""}});
    return rows;
}
// The royale rows also carry the percentage and the cash flag. The prize picture and amount set by
// the fixture's list are not sent.
json AsJson(const std::vector<CrownRoyaleLeaderboardEntryData>& list) {
    json rows = json::array();
    for (auto& e : list)
        rows.push_back({{"firstName", *e.firstName}, {"rank", e.rank}, {"crowns", e.crowns},
                        {"percentage", e.percentage}, {"isInCashPosition", e.isInCashPosition}});
    return rows;
}

class TournamentLeaderboardTest : public competitionstest::TournamentPagesFixture {
protected:
    void SetUp() override {
        TournamentPagesFixture::SetUp();
        // The crown period ends in an hour and the royale one in two; the countdown test below
        // counts down from that hour.
        SetPeriods(kNow + 3600, kNow + 7200);
        SetStatuses(Crown(true, 0, 20), Royale(true, true, 0, 60));
    }
    // The rank is sent beside the list and need not match a row in it, which lets a test put the
    // player past the end of the list or leave them unranked with 0 or a negative rank.
    void AnswerCrown(int count, int rank) {
        RespondTo("/tournament/basic/leaderboard",
               json{{"code", 200}, {"leaderboard", AsJson(CrownList(count))}, {"currentUserRank", rank}}.dump());
    }
    // The royale answer carries a whole record for the player. Its name "Me" differs from the
    // "R1", "R2" names of the rows, so a test can tell that the pinned row was filled from this
    // record and not from a list row.
    void AnswerRoyale(int count, int rank) {
        json me = {{"firstName", "Me"}, {"rank", rank}, {"crowns", 3}, {"percentage", 90}};
        RespondTo("/tournament/royale/leaderboard",
               json{{"code", 200}, {"leaderboard", AsJson(RoyaleList(count))}, {"currentUser", me}}.dump());
    }
    template <class Page>
    static int RowsShown(const Page& page) {
        // Counts the visible rows and not the size of entries, because rows left over from a
        // longer list may still be there but hidden.
        int shown = 0;
        for (auto& row : page.entries) shown += Shown(row.Get()) ? 1 : 0;
        return shown;
    }
    template <class Page>
    static bool Pinned(const Page& page) {
        return Shown(page.playerOverlayEntry.Get());
    }
    // Scrolls the list's content to a position and runs the pin check as the scroll view does.
    template <class Page>
    static void ScrollTo(Page& page, float y) {
        page.listContentTrans->SetAnchoredPosition({0, y});
        page.OnScrollUpdated(page.listContentTrans->anchoredPosition());
    }
    // Matches on part of the URL, so "/leaderboard" counts the requests of both tiers while a
    // longer path picks out one.
    int Sent(const std::string& part) const {
        int sent = 0;
        for (auto& url : UrlsSent()) sent += url.find(part) != std::string::npos ? 1 : 0;
        return sent;
    }
};

// ------------------------------------------------------------------ the pin check's geometry

TEST(TournamentPinGeometry, ARowIsOutOfViewOnlyOnceWhollyPastAnEdge) {
    // Rows of height 100 in a view of 500; the content's position grows as the list scrolls on.
    struct Case {
        const char* name;
        float content, row;
        bool out;
    };
    // A row's position is its centre, counted downwards from 0. The row at -250 spans -200 to
    // -300: with the content at 300 its bottom edge just touches the top of the view and it still
    // counts as visible, while 300.5 puts it out. At the other end the row at -550 starts exactly
    // at -500, the bottom of the view. In the last case 4600 - 5000 = -400, which is inside again.
    const Case cases[] = {
        {"firstRowAtRest", 0, -50, false},
        {"topExactlyAtTheTop", 200, -250, false},
        {"halfScrolledOut", 250, -250, false},
        {"bottomExactlyAtTheTop", 300, -250, false},
        {"justAboveTheTop", 300.5f, -250, true},
        {"topExactlyAtTheBottom", 0, -550, false},
        {"justBelowTheBottom", 0, -550.5f, true},
        {"farBelow", 0, -5000, true},
        {"scrolledBackIntoView", 4600, -5000, false},
    };
    // The call sits in its own parentheses because the comma between the template arguments would
    // otherwise split the macro's argument in two.
    for (const auto& c : cases)
        EXPECT_EQ((TournamentStandingsPage<CrownTournamentEntry, CrownTournamentLeaderboardEntryData>::OutOfView(
                      c.content, c.row, 100, 500)),
                  c.out)
            << c.name;
}

// ------------------------------------------------------------------ fetching and drawing

TEST_F(TournamentLeaderboardTest, ShowingFetchesTheListAndTheWinnersButtonShowsWithIt) {
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Sent("/tournament/basic/leaderboard"), 1);
    // The button has to stay hidden while the answer is outstanding and come up with the list.
    EXPECT_FALSE(Shown(page->winnersButton.Get()));
    EXPECT_EQ(Text(LastTracked("Viewed Pop Up"), "Source"), "Crown Tournament Pop Up");
    AnswerCrown(50, 7);
    EXPECT_TRUE(Shown(page->winnersButton.Get()));
    EXPECT_EQ(RowsShown(*page), 50);
    EXPECT_EQ(Line(page->jackpotCashAmountText), "$100");
    // Rows are stored from index 0, so index 6 is rank 7, the player's own row. The pinned copy is
    // filled with the same record even though it is not showing yet.
    EXPECT_EQ(page->entries[6]->background->sprite, page->entries[6]->playerBackground);
    EXPECT_EQ(page->playerOverlayEntry->currentData->rank, 7);
    EXPECT_FALSE(Pinned(*page)) << "row 7 is in view";

    ScrollTo(*page, 2000);
    EXPECT_TRUE(Pinned(*page)) << "scrolled out above";
    ScrollTo(*page, 0);
    EXPECT_FALSE(Pinned(*page));
}

TEST_F(TournamentLeaderboardTest, TheVisibleAreaTakesThePinnedRowsPlaceWhileItIsHidden) {
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    AnswerCrown(50, 7);
    const float initial = page->scrollInitialHeight;
    const float pinnedHeight = page->playerOverlayEntryTrans->rect().height;
    ASSERT_GT(initial, 0);
    // The move from 0 to 4 is ignored and 5 is enough. The second call comes only 1 after the
    // first, so the ignored position must not become the new point to measure from.
    page->OnScrollUpdated({0, 4});  // too small a move to resize
    EXPECT_FLOAT_EQ(page->listTrans->rect().height, initial);
    page->OnScrollUpdated({0, 5});
    EXPECT_FLOAT_EQ(page->listTrans->rect().height, initial + pinnedHeight);
    // The list grows by the pinned row's height and moves down by half of it. With a centred pivot
    // this keeps the top edge where it was and gives the whole gain to the bottom, where the
    // pinned row was.
    EXPECT_FLOAT_EQ(page->listTrans->anchoredPosition().y, -pinnedHeight / 2);
    // Scrolling the player's row away brings the pinned row back, so the list must return to its
    // first height and position or the two would overlap.
    ScrollTo(*page, 2000);
    EXPECT_FLOAT_EQ(page->listTrans->rect().height, initial);
    EXPECT_FLOAT_EQ(page->listTrans->anchoredPosition().y, 0);
}

struct RankCase {
    const char* name;
    bool royale;
    int count, rank;
    // The number of rows expected on display. It can be lower than count, because of the cap on
    // rows or because an unranked crown player sees none.
    int rows;
    bool pinned;      // the pinned row shows at rest
    bool ownRowKnown;  // the page knows the player's row in the list
};

class RankAndList : public TournamentLeaderboardTest, public ::testing::WithParamInterface<RankCase> {};

// The tiers differ when the player is not in the list. Royale pins the player's own record at once
// if they are ranked, while crown has just the list to draw from and pins nothing unless the
// player has a row there.
TEST_P(RankAndList, ThePinnedRowFollowsWhereThePlayerStands) {
    const auto& c = GetParam();
    if (c.royale) {
        auto* page = ShowPage<RoyalePage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::ROYALE);
        AnswerRoyale(c.count, c.rank);
        EXPECT_EQ(RowsShown(*page), c.rows);
        EXPECT_EQ(Pinned(*page), c.pinned);
        EXPECT_EQ(static_cast<bool>(page->playerEntryTrans), c.ownRowKnown);
        if (c.pinned) {
            EXPECT_EQ(*page->playerOverlayEntry->currentData->firstName, "Me") << "the player's own record";
        }
        // For royale the position after scrolling is checked just for unranked players, who must
        // not become pinned by a scroll.
        ScrollTo(*page, 3000);
        if (c.rank <= 0) {
            EXPECT_FALSE(Pinned(*page)) << "unranked: never pinned";
        }
    } else {
        auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
        AnswerCrown(c.count, c.rank);
        EXPECT_EQ(RowsShown(*page), c.rows);
        EXPECT_EQ(Pinned(*page), c.pinned);
        EXPECT_EQ(static_cast<bool>(page->playerEntryTrans), c.ownRowKnown);
        ScrollTo(*page, 3000);
        EXPECT_EQ(Pinned(*page), c.ownRowKnown) << "pinned once its row scrolled away, if it has one";
    }
}

// Rank 0 empties the crown page but leaves the ten royale rows in place. In crownListPastTheCap
// the answer holds 800 rows and 500 are drawn; rank 700 is in the answer but has no drawn row, so
// the page knows no row for the player and does not pin. In royaleFarBelowTheList rank 250 is past
// the 100 rows and is pinned before any scrolling.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankAndList,
    ::testing::Values(RankCase{"crownInTheList", false, 50, 7, 50, false, true},
                      RankCase{"crownMidList", false, 10, 5, 10, false, true},
                      RankCase{"crownBeyondTheList", false, 10, 12, 10, false, false},
                      RankCase{"crownUnranked", false, 10, 0, 0, false, false},
                      RankCase{"crownNegative", false, 10, -4, 0, false, false},
                      RankCase{"crownListPastTheCap", false, 800, 700, 500, false, false},
                      RankCase{"royaleInTheList", true, 10, 2, 10, false, true},
                      RankCase{"royaleFarBelowTheList", true, 100, 250, 100, true, false},
                      RankCase{"royaleUnranked", true, 10, 0, 10, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentLeaderboardTest, ASecondAnswerReplacesTheRowsOfTheFirst) {
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    // The first answer leaves state behind on purpose: ten rows, the player's row at rank 3 and a
    // pinned row brought up by scrolling. The later answers have to clear each of these.
    AnswerCrown(10, 3);
    ASSERT_EQ(RowsShown(*page), 10);
    ScrollTo(*page, 3000);
    ASSERT_TRUE(Pinned(*page));

    // A shorter list in which the player is beyond the end.
    player->GetCrownTournamentCurrentLeaderboard();
    // The call above puts a new request in flight, without which there would be nothing to answer.
    // Rank 12 is beyond the four rows, so the link to the old row must be dropped, or the pin
    // check would go on measuring a row that is no longer the player's.
    AnswerCrown(4, 12);
    EXPECT_EQ(RowsShown(*page), 4) << "the rows left over from the longer list are hidden";
    EXPECT_FALSE(page->playerEntryTrans) << "no row of the player in this list";
    EXPECT_FALSE(Pinned(*page));
    // Index 2 was the player's row in the first answer and had the player's background. Here it
    // must be painted as a normal row again.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page->entries[i]->background->sprite, i == 0 ? page->entries[i]->firstBackground
                                                                                          : page->entries[i]->normalBackground);

    // Unranked now: nothing of the earlier answers stays.
    player->GetCrownTournamentCurrentLeaderboard();
    AnswerCrown(4, 0);
    // The answer still holds four entries, so it is the rank of 0 that empties the list.
    EXPECT_EQ(RowsShown(*page), 0);
    EXPECT_FALSE(Pinned(*page));
}

TEST_F(TournamentLeaderboardTest, AnAnswerOfTheOtherTierIsNotDrawnUnderThisPage) {
    auto* container = TournamentPopup::ShowOnPage(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN, true);
    auto* crown = dynamic_cast<CrownPage*>(container->crownTournament.Get());
    auto* royale = dynamic_cast<RoyalePage*>(container->royaleTournament.Get());
    // Switching the tab sends the royale request while the crown one is still waiting, so both
    // answers can land with the royale page in front.
    container->SetPage(TournamentType::ROYALE);
    AnswerCrown(6, 2);  // the crown fetch answered after the tab changed
    EXPECT_EQ(RowsShown(*crown), 0);
    EXPECT_TRUE(royale->entries.empty());
    AnswerRoyale(5, 1);
    EXPECT_EQ(RowsShown(*royale), 5);
    EXPECT_EQ(RowsShown(*crown), 0);
}

TEST_F(TournamentLeaderboardTest, DuringTheTutorialsCrownStepsTheStoredListShowsWithoutARequest) {
    // The step and the stored list must be in place before the show, because that is when the page
    // chooses between fetching and using what the player already holds.
    SetTutorialStep("TOURNAMENT_CROWN_DESTROY_STEP");
    player->currentCrownTournamentLeaderboard = CrownList(5);
    player->currentCrownTournamentLeaderboardCurrentUserRank = 2;
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    // Gives a request time to go out before the count below is expected to be zero.
    Settle(2);
    EXPECT_EQ(Sent("/leaderboard"), 0);
    EXPECT_EQ(RowsShown(*page), 5);
    EXPECT_TRUE(Shown(page->winnersButton.Get()));
}

TEST_F(TournamentLeaderboardTest, TheCountdownAndGoalsShowFromTheFirstFrameAndTheCountdownTicks) {
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    EXPECT_EQ(Line(page->remainingTimeText), "left 01:00:00");
    // 61 seconds off 3600 leave 3539 s, which is 58 minutes and 59 seconds. No answer has arrived
    // yet, so the countdown does not depend on the list.
    engine::DeviceClock::Set(kNowMs + 61'000);
    Settle(1);
    EXPECT_EQ(Line(page->remainingTimeText), "left 00:58:59");
    AnswerCrown(3, 0);
    EXPECT_EQ(RowsShown(*page), 0);
    EXPECT_EQ(Line(page->jackpotCashAmountText), "") << "unranked: the jackpot text is left as it was";
}

TEST_F(TournamentLeaderboardTest, TheRoyalePageShowsItsLockToPlayersNotEligible) {
    // Both rounds use the same container, so the second also checks that a lock shown earlier goes
    // away. Hiding it at the end of a round is needed because a show of the current popup returns
    // null, and the new show sends the request that AnswerRoyale needs.
    for (bool eligible : {false, true}) {
        SetStatuses(Crown(true, 1), Royale(eligible, true, 3));
        auto* page = ShowPage<RoyalePage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::ROYALE);
        EXPECT_EQ(Text(LastTracked("Viewed Pop Up"), "Source"), "Crown Royale Pop Up");
        AnswerRoyale(4, 3);
        EXPECT_EQ(Shown(page->lockWidget.Get()), !eligible);
        // The lock covers the page without holding back its data: the jackpot is filled for both
        // kinds of player.
        EXPECT_EQ(Line(page->jackpotCashAmountText), "$500");
        ui->HidePopup(UIPopupId::TournamentLeaderboardPopup, false);
        Settle(1);
    }
}

TEST_F(TournamentLeaderboardTest, ClosingDropsEveryRaiseTheTutorialPutOnThePage) {
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    page->ActivateEntryObjCanvasOverrideSorting(true, 0, 1);  // no rows yet: nothing to raise
    AnswerCrown(3, 2);
    page->ActivateEntryObjCanvasOverrideSorting(true, 0, 1);
    page->ActivateEntryPrizeCanvasOverrideSorting(true, 0, 1);
    page->ActivateJackpotCanvasOverrideSorting(true, 1);
    page->ActivateEntryObjCanvasOverrideSorting(true, 3, 1);  // past the rows: nothing
    // A negative index must be ignored like one past the end, since the tutorial's index is used
    // to pick a row from entries.
    page->ActivateEntryObjCanvasOverrideSorting(true, -1, 1);
    EXPECT_TRUE(page->entries[0]->objCanvasOverrideSorting->overrideSorting);
    EXPECT_TRUE(page->entries[0]->prizeCanvasOverrideSorting->overrideSorting);
    EXPECT_FALSE(page->entries[1]->objCanvasOverrideSorting->overrideSorting);
    EXPECT_TRUE(page->jackpotTitleCanvasOverrideSorting->overrideSorting);
    EXPECT_EQ(page->jackpotValueCanvasOverrideSorting->sortingOrder, 1);

    ui->HidePopup(UIPopupId::TournamentLeaderboardPopup, false);
    // Looks at the rows that were not raised as well, so closing must leave the whole list at rest
    // whichever index was used.
    for (auto& row : page->entries) {
        EXPECT_FALSE(row->objCanvasOverrideSorting->overrideSorting);
        EXPECT_FALSE(row->prizeCanvasOverrideSorting->overrideSorting);
    }
    EXPECT_FALSE(page->jackpotTitleCanvasOverrideSorting->overrideSorting);
    EXPECT_FALSE(page->jackpotValueCanvasOverrideSorting->overrideSorting);
    EXPECT_EQ(page->jackpotValueCanvasOverrideSorting->sortingOrder, 0);
}

TEST_F(TournamentLeaderboardTest, ShowingAgainStartsFromNoRowsAndFetchesAgain) {
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    AnswerCrown(6, 2);
    ui->HidePopup(UIPopupId::TournamentLeaderboardPopup, false);
    Settle(1);
    ShowPage<CrownPage>(UIPopupId::TournamentLeaderboardPopup, TournamentType::CROWN);
    // The old rows and the link to the player's row must be gone before the new answer comes,
    // otherwise the page would show the earlier standings while it waits.
    EXPECT_TRUE(page->entries.empty());
    EXPECT_FALSE(page->playerEntryTrans);
    // The old row objects get one more step to disappear before the content's children are
    // counted. An empty entries list alone would not show that they had left the scene.
    Settle(1);
    EXPECT_EQ(page->listContentTrans->gameObject()->transform()->childCount(), 0);
    EXPECT_EQ(Sent("/tournament/basic/leaderboard"), 2);
}

}  // namespace
