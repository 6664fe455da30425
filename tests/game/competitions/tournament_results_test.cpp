/*
 * Shows the crown and royale results popups for leaderboards of a past period and checks the rows,
 * the jackpot line, the winner row and the tracking of the continue button. Each test writes the
 * leaderboard and the player's own rank into the player data and then shows the page, which draws
 * from what it finds there. Where a test shows a popup again, it hides it first and keeps using
 * the page pointer from the first showing.
 */
#include "game/competitions/tournament_results_popups.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/competitions/tournament_pages_fixture.h"

namespace {

using nlohmann::json;
using CrownPage = CrownTournamentResultsPopup;
using RoyalePage = RoyaleTournamentResultsPopup;

class TournamentResultsTest : public competitionstest::TournamentPagesFixture {
protected:
    void SetUp() override {
        TournamentPagesFixture::SetUp();
        SetPeriods(kNow + 3600, kNow + 3600);
        ui->OnClosePopup.Add([this](UIPopupId id, bool) { closed.push_back(id); });
    }
    // Counts visible rows, not the size of entries: rows made for a longer list stay in entries
    // hidden, so 8 entries may give a count of 3.
    template <class Page>
    static int RowsShown(const Page& page) {
        int shown = 0;
        for (auto& row : page.entries) shown += Shown(row.Get()) ? 1 : 0;
        return shown;
    }
    // The player's own entry is stored apart from the list, so rank may be 0 or lie beyond count.
    // The first prize is set to 100000 cents, which the page writes as $1000; an empty list has no
    // first entry to set.
    void SetRoyale(int count, int rank) {
        player->previousCrownRoyaleLeaderboard = RoyaleList(count);
        if (count > 0) (*player->previousCrownRoyaleLeaderboard)[0].rewardAmount = 100000;
        CrownRoyaleLeaderboardEntryData me;
        me.rank = rank;
        player->previousCrownRoyaleLeaderboardCurrentUser = me;
    }
    std::vector<UIPopupId> closed;
};

TEST_F(TournamentResultsTest, ThePlayersRowIsPinnedTwoFramesAfterTheDrawingWhileOutOfView) {
    player->previousCrownTournamentLeaderboard = CrownList(10);
    player->previousCrownTournamentLeaderboardCurrentUserRank = 2;
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentResultsPopup, TournamentType::CROWN);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(RowsShown(*page), 10);
    // Rows lie in rank order from index 0, so rank 2 is entries[1].
    EXPECT_EQ(page->entries[1]->background->sprite, page->entries[1]->playerBackground);
    EXPECT_EQ(page->playerOverlayEntry->currentData->rank, 2);
    EXPECT_EQ(Line(page->jackpotCashAmountText), "$100");
    Settle(2);
    EXPECT_FALSE(Shown(page->playerOverlayEntry.Get())) << "row 2 is in view";
    page->listContentTrans->SetAnchoredPosition({0, 1500});
    // The handler is called by hand after the content has moved, because it has to judge the row
    // at its new position.
    page->OnScrollUpdated({0, 1500});
    EXPECT_TRUE(Shown(page->playerOverlayEntry.Get()));
}

TEST_F(TournamentResultsTest, ALaterPeriodsResultsReuseTheRowsAndHideWhatTheyDoNotNeed) {
    player->previousCrownTournamentLeaderboard = CrownList(8);
    player->previousCrownTournamentLeaderboardCurrentUserRank = 8;
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentResultsPopup, TournamentType::CROWN);
    ASSERT_EQ(RowsShown(*page), 8);
    // Hiding the popup first makes each ShowPage in the loop a fresh showing that draws from the
    // new data.
    ui->HidePopup(UIPopupId::TournamentResultsPopup, false);
    Settle(1);

    struct Case {
        const char* name;
        int count, rank, rows;
        bool ownRowKnown;
    };
    // The list length and the rank are varied apart. Rank 9 in a list of 3 still draws the 3 rows
    // but finds no row of the player's, while rank 0 draws nothing although the list has 3
    // entries.
    const Case cases[] = {{"shorter", 3, 2, 3, true},
                          {"playerBeyondTheList", 3, 9, 3, false},
                          {"unranked", 3, 0, 0, false},
                          {"emptyList", 0, 4, 0, false}};
    for (const auto& c : cases) {
        player->previousCrownTournamentLeaderboard = CrownList(c.count);
        player->previousCrownTournamentLeaderboardCurrentUserRank = c.rank;
        ShowPage<CrownPage>(UIPopupId::TournamentResultsPopup, TournamentType::CROWN);
        Settle(2);
        EXPECT_EQ(RowsShown(*page), c.rows) << c.name;
        EXPECT_EQ(page->entries.size(), 8u) << c.name << ": rows are reused, not made again";
        EXPECT_EQ(static_cast<bool>(page->playerEntryTrans), c.ownRowKnown) << c.name;
        EXPECT_FALSE(Shown(page->playerOverlayEntry.Get())) << c.name;
        ui->HidePopup(UIPopupId::TournamentResultsPopup, false);
        Settle(1);
    }
}

TEST_F(TournamentResultsTest, TheRoyaleJackpotIsTheFirstPlacesPrizeAndContinueReportsTheRank) {
    SetRoyale(5, 4);
    auto* page = ShowPage<RoyalePage>(UIPopupId::TournamentResultsPopup, TournamentType::ROYALE);
    EXPECT_EQ(Line(page->jackpotCashAmountText), "$1000");
    EXPECT_EQ(RowsShown(*page), 5);
    page->OnContinueBtn();
    Settle(1);
    auto props = LastTracked("Clicked Continue");
    ASSERT_TRUE(props);
    EXPECT_EQ(Text(props, "Source"), "Crown Royale Results");
    // The rank comes from the current user's entry set by SetRoyale, as a 64-bit integer; asking
    // the variant for another type would throw.
    EXPECT_EQ(std::get<int64_t>(*props->Find("Rank")), 4);
    EXPECT_EQ(closed, std::vector<UIPopupId>{UIPopupId::TournamentResultsPopup});
}

TEST_F(TournamentResultsTest, AnUnrankedOrMissingRoyalePlayerGetsNothingDrawn) {
    SetRoyale(5, 0);
    auto* page = ShowPage<RoyalePage>(UIPopupId::TournamentResultsPopup, TournamentType::ROYALE);
    EXPECT_EQ(RowsShown(*page), 0);
    EXPECT_EQ(Line(page->jackpotCashAmountText), "");
    ui->HidePopup(UIPopupId::TournamentResultsPopup, false);
    // Rank 0 and no entry at all are two different inputs with the same result: no rows are drawn.
    player->previousCrownRoyaleLeaderboardCurrentUser.reset();
    ShowPage<RoyalePage>(UIPopupId::TournamentResultsPopup, TournamentType::ROYALE);
    EXPECT_EQ(RowsShown(*page), 0);
}

TEST_F(TournamentResultsTest, TheWinnerRowShowsTheTiersLatestJackpotWinner) {
    player->previousCrownTournamentLeaderboard = CrownList(3);
    player->previousCrownTournamentLeaderboardCurrentUserRank = 1;
    auto* page = ShowPage<CrownPage>(UIPopupId::TournamentResultsPopup, TournamentType::CROWN);
    ASSERT_NE(page->winnerEntry.Get(), nullptr);
    RespondTo("/tournament/basic/winners", R"({"code":200,"winners":[]})");
    EXPECT_FALSE(page->winnerEntry->data) << "an empty list leaves the row as laid out";
    // The inner braces become an array of two winner objects, since the JSON library makes an
    // object only when each element is a pair starting with a string.
    const json winners = {{"code", 200},
                          {"winners",
                           {{{"firstName", "Ava"}, {"rewardType", "ATM_CASH_PCT"}, {"rewardAmount", 10000},
                             {"jackpotClaimTime", kNow - 7200}},
                            {{"firstName", "Bo"}, {"rewardAmount", 5}}}}};
    // The first request was used up by the empty answer, so a second one is sent while the page is
    // open, and its answer must reach the row already on show.
    player->GetCrownTournamentWinners();
    RespondTo("/tournament/basic/winners", winners.dump());
    ASSERT_TRUE(page->winnerEntry->data);
    EXPECT_EQ(*page->winnerEntry->data->firstName, "Ava");
    EXPECT_EQ(page->winnerEntry->winnerType, WinnerEntry::WinnerType::CrownTournament);
    // 10000 cents are written with two decimals here, unlike the jackpot line, which drops them.
    EXPECT_EQ(Line(page->winnerEntry->cashText), "$100.00");
    page->OnContinueBtn();
    EXPECT_EQ(Text(LastTracked("Clicked Continue"), "Source"), "Crown Tournament Results");
}

}  // namespace
