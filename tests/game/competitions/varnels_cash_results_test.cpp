// The results tab, the end-of-session check, the screen's tab on open, the leaderboard popup's
// two-step build and visibility rule, and the prize table's podiums.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/app.h"
#include "game/competitions/tourney_leaderboard_popup.h"
#include "game/competitions/tourney_prize_pool_popup.h"
#include "tests/game/competitions/varnels_cash_fixture.h"

namespace {

using nlohmann::json;
using competitionstest::VarnelsCashFixture;
using UIPopupId = GlobalEnums::UIPopupId;
using UIScreenId = GlobalEnums::UIScreenId;
using TabItemId = GlobalEnums::TabItemId;

// Builds one event of the player's history in the server's shape. A prize of 0 or more is written
// as a prize object, so 0 gives a prize with an amount of nothing, while a negative prize leaves
// the key out altogether. Cash amounts are in cents: 2500 reads as $25 in the rows.
json Row(const std::string& id, const std::string& state, int64_t startedAtMs, int prize = 0,
         const std::string& currency = "ATM_CASH", bool collected = false, const std::string& session = "COMPLETE") {
    // The seat counts are fixed at 7 of 10, which is where "7/10 players" and "10 players" in the
    // row test come from. A test that needs another number of seats overwrites totalPlayers in the
    // returned object.
    json row = {{"rank", 2},          {"rewardCollected", collected}, {"startedAt", startedAtMs},
                {"currentPlayersCount", 7}, {"state", state},      {"playerSessionState", session},
                {"tourneyName", "Cup " + id}, {"totalPlayers", 10}, {"eventId", id},
                {"entryFee", 10}};
    if (prize >= 0) row["prize"] = {{"currencyCode", currency}, {"amount", prize}, {"rank", 2}};
    return row;
}

class ResultsTab : public VarnelsCashFixture {
protected:
    // This only prepares the answer. The history is read when the screen opens or when
    // GetTourneyHistory is called, so it has to come before either of them.
    void AnswerHistory(const json& rows) {
        Answer("/tourney/p-1", json{{"code", 200}, {"userHistory", rows}}.dump());
    }
    // The screen opened on its results tab with this history.
    void OpenResults(const json& rows) {
        // tabOnOpen is static and must be set before the screen opens. Hiding the screen puts it
        // back to the tourneys tab, so each opening on the results has to ask for it again.
        VarnelsCashScreen::tabOnOpen = TabItemId::VarnelsCashScreenResultsTab;
        AnswerHistory(rows);
        OpenScreen();
    }
    // What the results container lists: "label:<text>" or "row:<event id>".
    std::vector<std::string> Listing() const {
        std::vector<std::string> items;
        for (auto& child : Results()->resultsTourneyItemsParent->children()) {
            // After a rebuild the parent can still hold children that are on their way to
            // destruction. Counting those, or inactive ones, would list items the player no longer
            // sees.
            if (child->IsDestroying() || !child->activeSelf()) continue;
            // The row check has to come first: a row has texts of its own, so the text lookup
            // below would list it as a label.
            if (auto* row = child->GetComponent<TourneyResultsEntry>())
                items.push_back("row:" + row->tourneyData->eventId.value_or(""));
            else if (auto* text = child->GetComponentInChildren<engine::Text>())
                items.push_back("label:" + text->text());
        }
        return items;
    }
    // Finds a row by its event id. The result is null when the event is not listed, so a test
    // should assert on it before reading the row's fields if the listing itself is in doubt.
    TourneyResultsEntry* ResultRow(const std::string& id) const {
        for (auto* row : RowsOf<TourneyResultsEntry>(Results()->resultsTourneyItemsParent.Get()))
            if (row->tourneyData->eventId == id) return row;
        return nullptr;
    }
};

// The input is deliberately out of order, and the start times differ by a few milliseconds only,
// so neither the order of arrival nor a coarser time could give the expected listing.
TEST_F(ResultsTab, RunningEventsComeFirstEachGroupNewestFirst) {
    const int64_t ms = kNowMs - 3'600'000;
    // The event "odd" has its state in lower case. It belongs to neither group and is missing from
    // the listing below, so states are matched with their case.
    OpenResults(json::array({Row("f1", "COMPLETE", ms), Row("r1", "IN_PROGRESS", ms + 5),
                             Row("f2", "COMPLETE", ms + 9), Row("odd", "complete", ms + 7),
                             Row("r2", "IN_PROGRESS", ms + 8), Row("f3", "COMPLETE", ms + 1)}));
    // By offset, the running events are r2 (+8) then r1 (+5), and the completed ones f2 (+9), f3
    // (+1) and f1 (0). f2 is the newest of all and still comes after both running events.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"label:Current tourneys", "row:r2", "row:r1",
                                                   "label:Completed tourneys", "row:f2", "row:f3", "row:f1"}));
    // Rebuilt from the next answer, the labels and rows come again from their templates.
    AnswerHistory(json::array({Row("f1", "COMPLETE", ms)}));
    // The screen stays open here, so the same container is filled a second time. Without a running
    // event its label has to go too, not just its rows.
    player->GetTourneyHistory();
    Settle();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"label:Completed tourneys", "row:f1"}));
}

TEST_F(ResultsTab, ARowShowsSeatsTimeAndAnUncollectedPrize) {
    // Ninety minutes are one and a half hours, and the row reads "1h ago": the time is cut to
    // whole hours, not rounded.
    const int64_t ninetyMinutesAgo = kNowMs - 90 * 60 * 1000;
    // The four rows cover a prize still to collect, a prize of amount 0, a running event without a
    // prize key, and a prize of rolls that was already collected.
    OpenResults(json::array({Row("won", "COMPLETE", ninetyMinutesAgo, 2500), Row("none", "COMPLETE", ninetyMinutesAgo, 0),
                             Row("run", "IN_PROGRESS", ninetyMinutesAgo, -1),
                             Row("got", "COMPLETE", ninetyMinutesAgo, 40, "ROLLS", true)}));
    auto* won = ResultRow("won");
    ASSERT_TRUE(won);
    EXPECT_EQ(won->numberOfPlayersText->GetComponent<engine::Text>()->text(), "10 players");
    EXPECT_EQ(won->timePassedText->GetComponent<engine::Text>()->text(), "1h ago");
    // Element 0 is the one for cash and element 1 the one for rolls. Cash is turned from cents
    // into dollars, 2500 to $25, while the 40 rolls below are shown as they are.
    EXPECT_EQ(won->rewardElements[0].rewardAmountText->text(), "You won $25");
    EXPECT_TRUE(won->collectButton->gameObject()->activeSelf());
    EXPECT_TRUE(won->completedRewardElement->activeSelf());
    auto* none = ResultRow("none");
    // A prize object with amount 0 counts as no prize: there is nothing to collect and the
    // no-reward element shows instead.
    EXPECT_FALSE(none->collectButton->gameObject()->activeSelf());
    EXPECT_TRUE(none->completedNoRewardElement->activeSelf());
    auto* run = ResultRow("run");
    // A running event shows the seats taken out of the total, and no time passed. A completed one
    // shows the total alone.
    EXPECT_EQ(run->numberOfPlayersText->GetComponent<engine::Text>()->text(), "7/10 players");
    EXPECT_TRUE(run->inProgressElement->activeSelf());
    EXPECT_FALSE(run->timePassedText->gameObject()->activeSelf());
    auto* got = ResultRow("got");
    EXPECT_EQ(got->rewardElements[1].rewardAmountText->text(), "Rolls won: 40");
    // Collecting takes away the button only. The text still says what was won.
    EXPECT_FALSE(got->collectButton->gameObject()->activeSelf());
}

// The first history after a session: its refund offer, its standings, or nothing without its row;
// the screen then shows the tourneys and the session's end is used up.
struct EndCase {
    const char* name;
    // Compared with the one event in the history, "ev-1". A different id, such as "ev-9", gives
    // the case where the ended session has no row.
    const char* endedId;
    // This is the player's own session, while the next field is the state of the whole event. In
    // the refundable case the event is still IN_PROGRESS, and the session's state decides.
    const char* sessionState;
    const char* state;
    UIPopupId shown;
    const char* trackedStatus;  // "" when nothing is tracked
};

class EndOfSession : public ResultsTab, public ::testing::WithParamInterface<EndCase> {};

// Each case leaves an ended session on the player and lets the first history answer decide what to
// show. Whatever the outcome, the ended session must be cleared, or the next history would bring
// the same popup again.
TEST_P(EndOfSession, ShowsWhatTheEndedSessionLeft) {
    const auto& c = GetParam();
    PlayerTourneySessionData ended;
    ended.instanceId = c.endedId;
    // This has to be in place before the screen opens, because the history that arrives on opening
    // is what uses it up.
    player->playerTourneyEndSessionData = ended;
    // A success without standings is enough, since only the popup's id is checked here and not its
    // rows.
    Answer("/tourney/p-1/leaderboard/", R"({"code":200})");
    OpenResults(json::array({Row("ev-1", c.state, kNowMs - 1000, 0, "ATM_CASH", false, c.sessionState)}));
    EXPECT_EQ(ui->CurrentPopupId(), c.shown);
    EXPECT_FALSE(player->playerTourneyEndSessionData);
    // The screen was opened on its results tab, so finding the tourneys active shows that the
    // end-of-session check changed the tab. This holds for the case without a matching row as
    // well.
    EXPECT_TRUE(Tourneys()->gameObject()->activeInHierarchy()) << "back on the tourneys";
    // The event's name is spelled with the curly apostrophe, U+2019. With a straight one it would
    // be a different name, and the checks that expect nothing tracked would pass for the wrong
    // reason.
    const auto tracked = LastTracked("Completed Varnel\u2019s Cash Entry");
    if (*c.trackedStatus) {
        EXPECT_EQ(Text(tracked, "Status"), c.trackedStatus);
    } else {
        EXPECT_FALSE(tracked);
    }
    if (c.shown == UIPopupId::TourneyGenericPopup) {
        // The refund popup gets its event through the player's selected record, so that record has
        // to be the ended event.
        EXPECT_EQ(player->selectedRefundableTourneyHistoryData->eventId, "ev-1");
    }
}

// Refundable sessions lead to the generic popup and are not tracked. Matched sessions lead to the
// leaderboard and are tracked with the event's state. In the last case ev-9 is looked for among
// ev-1 alone, so nothing shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfSession,
    ::testing::Values(EndCase{"Refundable", "ev-1", "REFUNDABLE", "IN_PROGRESS", UIPopupId::TourneyGenericPopup, ""},
                      EndCase{"MatchedRunning", "ev-1", "COMPLETE", "IN_PROGRESS", UIPopupId::TourneyLeaderboardPopup,
                              "In Progress"},
                      EndCase{"MatchedComplete", "ev-1", "COMPLETE", "COMPLETE", UIPopupId::TourneyLeaderboardPopup,
                              "Complete"},
                      EndCase{"Missing", "ev-9", "COMPLETE", "COMPLETE", UIPopupId::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The requested tab must not survive the showing it was meant for, otherwise every later opening
// would land on the results. The tracked source follows the tab that was really shown.
TEST_F(ResultsTab, TheTabOnOpenLastsOneShowing) {
    OpenResults(json::array());
    EXPECT_TRUE(Results()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Text(LastTracked("Viewed Varnel\u2019s Cash Homepage"), "Source"), "Results Page");
    ui->HideScreen(UIScreenId::VarnelsCashTournament);
    EXPECT_EQ(VarnelsCashScreen::tabOnOpen, TabItemId::VarnelsCashScreenTourneysTab);
    OpenScreen();
    EXPECT_TRUE(Tourneys()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Results()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Text(LastTracked("Viewed Varnel\u2019s Cash Homepage"), "Source"), "Tournaments Page");
}

// ---------------------------------------------------------------- the leaderboard popup

json Seat(int rank, const std::string& name, const std::string& state, int prize = 0) {
    // The score falls as the rank grows: rank 1 has 9 points and rank 4 has 6. Ranks above 10 give
    // a negative score, which the bounds cases below do send.
    json seat = {{"rank", rank}, {"firstName", name}, {"state", state}, {"score", 10 - rank}, {"profileImageUrl", ""}};
    // Unlike in Row, a prize of 0 leaves the key out here.
    if (prize > 0) seat["prize"] = {{"currencyCode", "ATM_CASH"}, {"amount", prize}};
    return seat;
}

class LeaderboardPopup : public VarnelsCashFixture {
protected:
    // Loads the history, prepares the standings, selects the event and only then shows the popup.
    // ShowPopup takes just an id and a flag, so the event has to reach the popup through the
    // player's selected record. The Settle afterwards lets the standings arrive before the caller
    // looks at the rows.
    TourneyLeaderboardPopup* Show(const json& history, const json& standings, const json& me) {
        AnswerHistoryOnce(history);
        Answer("/tourney/p-1/leaderboard/",
               json{{"code", 200}, {"eventId", history["eventId"]}, {"leaderboard", standings}, {"currentUser", me}}
                   .dump());
        player->selectedTourneyHistoryData = engine::ReadRecord<TourneyHistoryData>(history.dump());
        auto* popup = dynamic_cast<TourneyLeaderboardPopup*>(ui->ShowPopup(UIPopupId::TourneyLeaderboardPopup, true));
        Settle();
        return popup;
    }
    void AnswerHistoryOnce(const json& history) {
        Answer("/tourney/p-1", json{{"code", 200}, {"userHistory", json::array({history})}}.dump());
        player->GetTourneyHistory();
        Settle();
    }
    static std::vector<TourneyLeaderboardEntry*> Shown(TourneyLeaderboardPopup* popup) {
        std::vector<TourneyLeaderboardEntry*> rows;
        // An entry's reference can be empty, so it is checked before its object is touched. Hidden
        // rows are left out, which means the result can be shorter than the popup's own list.
        for (auto& ref : popup->entries)
            if (ref.Get() && ref->gameObject()->activeSelf()) rows.push_back(ref.Get());
        return rows;
    }
};

// The seats come from the event's totalPlayers, 10, and not from the number of standings. Four
// standings fill indexes 0 to 3, and the remaining 10 - 4 = 6 are searching.
TEST_F(LeaderboardPopup, TenSeatsWithFourPlayersShowSixSearchingSeats) {
    const json history = Row("ev-1", "IN_PROGRESS", kNowMs, -1);
    json standings = json::array({Seat(1, "Ava", "COMPLETE"), Seat(2, "Me", "IN_PROGRESS"), Seat(3, "Bo", "REFUNDED"),
                                  Seat(4, "Cy", "STARTED")});
    auto* popup = Show(history, standings, Seat(2, "Me", "IN_PROGRESS"));
    ASSERT_TRUE(popup);
    const auto rows = Shown(popup);
    // The checks below index up to rows[9], so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2]->state, TourneyLeaderboardEntry::EntryState::Playing) << "refunded shows as playing";
    for (size_t i = 4; i < 10; ++i) {
        EXPECT_EQ(rows[i]->state, TourneyLeaderboardEntry::EntryState::Searching);
        EXPECT_EQ(rows[i]->avatar->sprite, rows[i]->missingAvatar);
    }
    // Rows are ordered by rank starting at 1, so the player on rank 2 is at index 1.
    EXPECT_TRUE(rows[1]->isCurrentUser);
    EXPECT_TRUE(popup->continueButton->activeSelf());
    EXPECT_FALSE(popup->collectButton->activeSelf());
    EXPECT_TRUE(popup->waitingText->activeSelf());
    EXPECT_FALSE(rows[0]->cashPrize->activeSelf()) << "no prizes while the event runs";
    // While the event runs, even the first place takes the last style's colour. The styles of the
    // leading places are for a completed event.
    EXPECT_EQ(rows[0]->placementText->color(), rows[0]->placementSprites.back().textColor);
}

TEST_F(LeaderboardPopup, ACompleteEventWithAnUncollectedPrizeOffersCollect) {
    const json history = Row("ev-1", "COMPLETE", kNowMs, 2500);
    json standings = json::array();
    // The prizes fall from 2500 for the first place to 500 for the fifth, in steps of 500 cents.
    for (int rank = 1; rank <= 5; ++rank) standings.push_back(Seat(rank, "P" + std::to_string(rank), "COMPLETE", 500 * (6 - rank)));
    // The player's seat replaces P2 and carries 2500, the same amount as the history's prize.
    // First and second place therefore have equal prizes.
    standings[1] = Seat(2, "Me", "COMPLETE", 2500);
    auto* popup = Show(history, standings, Seat(2, "Me", "COMPLETE", 2500));
    const auto rows = Shown(popup);
    EXPECT_TRUE(popup->collectButton->activeSelf());
    EXPECT_FALSE(popup->continueButton->activeSelf());
    EXPECT_TRUE(popup->winnerParticles->activeSelf());
    EXPECT_EQ(rows[1]->cashPrizeText->text(), "$25");
    // The gradient text repeats its one character once for each character of the prize text: "$25"
    // has three.
    EXPECT_EQ(rows[1]->cashPrizeGradientText->text(), std::string(3, rows[1]->cashPrizeGradientCharacter[0]));
    // Places 1 to 3 take their own styles, the rest the last.
    EXPECT_EQ(rows[0]->placementRingImage->sprite, rows[0]->placementSprites[0].avatarRing);
    EXPECT_EQ(rows[2]->placementRingImage->sprite, rows[2]->placementSprites[2].avatarRing);
    EXPECT_EQ(rows[4]->placementRingImage->sprite, rows[4]->placementSprites[3].avatarRing);
    EXPECT_TRUE(rows[0]->crown->activeSelf());
    // The second place has the same prize as the first but no crown, so the crown depends on the
    // place and not on the amount.
    EXPECT_FALSE(rows[1]->crown->activeSelf());

    // Shown again for an event of five seats: the last five rows go.
    popup->OnCloseButton();
    // The last argument marks the prize as collected, so the same standings now lead to Continue
    // instead of Collect.
    json small = Row("ev-2", "COMPLETE", kNowMs, 2500, "ATM_CASH", true);
    small["totalPlayers"] = 5;
    popup = Show(small, standings, Seat(2, "Me", "COMPLETE", 2500));
    EXPECT_EQ(Shown(popup).size(), 5u);
    // Shown skips hidden rows, so the count above would also pass if the five spare rows were
    // merely switched off. This checks that they have left the list.
    EXPECT_EQ(popup->entries.size(), 5u);
    EXPECT_TRUE(popup->continueButton->activeSelf()) << "collected: Continue";
}

// Ranks and seat counts the server should never send are kept inside the rows.
struct BoundsCase {
    const char* name;
    int totalPlayers;
    // Sent both in the standings and as the current user, so the two always agree on the rank.
    int myRank;
    size_t rows;
};

class LeaderboardBounds : public LeaderboardPopup, public ::testing::WithParamInterface<BoundsCase> {};

// A rank has a row of its own only from 1 up to the number of rows. Outside that range the index
// must be empty instead of pointing past the list, and the player still sees their place in the
// pinned entry.
TEST_P(LeaderboardBounds, AnOutOfRangeRankOrCountIsBounded) {
    const auto& c = GetParam();
    json history = Row("ev-1", "COMPLETE", kNowMs, 0);
    history["totalPlayers"] = c.totalPlayers;
    auto* popup = Show(history, json::array({Seat(c.myRank, "Me", "COMPLETE")}), Seat(c.myRank, "Me", "COMPLETE"));
    EXPECT_EQ(Shown(popup).size(), c.rows);
    EXPECT_FALSE(popup->PlayerEntryIndex());
    ASSERT_TRUE(popup->currentUserEntry);
    EXPECT_TRUE(popup->currentUserEntry->gameObject()->activeSelf()) << "no row of its own: the pinned one shows";
}

// Rank 0 and rank 9 both miss the four rows, and a count of -3 gives none at all. Two billion
// seats still fit an int but are cut to 500 rows, so rank 7000 has no row either.
INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardBounds,
                         ::testing::Values(BoundsCase{"RankZero", 4, 0, 4}, BoundsCase{"RankBeyondTheSeats", 4, 9, 4},
                                           BoundsCase{"NegativeSeats", -3, 1, 0},
                                           BoundsCase{"HugeSeatCount", 2'000'000'000, 7'000, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether row i is wholly inside the view at a scroll position (1 top, 0 bottom), for rows of 100
// with padding 10 and spacing 10 in a content of 1000 under a view of 300.
struct InViewCase {
    const char* name;
    int index;
    float scroll;
    bool inView;
};

class IsEntryInView : public VarnelsCashFixture, public ::testing::WithParamInterface<InViewCase> {};

// The popup is put together by hand with only the parts the calculation reads. No rows exist: the
// answer comes from the index, the row height, the padding, the spacing and the two sizes.
TEST_P(IsEntryInView, RowsWhollyInsideTheViewAreInView) {
    const auto& c = GetParam();
    auto* popup = Build([](engine::GameObject* canvas) {
        auto* go = engine::GameObject::Create("Board", canvas);
        auto* board = go->AddComponent<TourneyLeaderboardPopup>();
        auto* view = engine::GameObject::Create("View", go);
        board->scrollViewRect = view->AddComponent<engine::RectTransform>();
        board->scrollViewRect->SetSizeDelta({500, 300});
        auto* content = engine::GameObject::Create("Content", go);
        content->AddComponent<engine::RectTransform>()->SetSizeDelta({500, 1000});
        auto* group = content->AddComponent<engine::VerticalLayoutGroup>();
        group->SetPadding({0, 0, 10, 0});
        group->SetSpacing(10);
        board->scrollListContent = group;
        board->entryHeight = 100;
        return board;
    });
    EXPECT_EQ(popup->IsEntryInView(c.index, c.scroll), c.inView);
}

// Row i starts at 10 + 110 * i, and the view can move 1000 - 300 = 700. At the top it covers 0 to
// 300: row 1 spans 120 to 220 and fits, row 2 spans 230 to 330 and is cut. At the bottom it covers
// 700 to 1000, which holds row 8 at 890 to 990. A scroll of 1.5 taken as it is would move the view
// above the content and lose row 0, so it has to count as 1.
INSTANTIATE_TEST_SUITE_P(Cases, IsEntryInView,
                         ::testing::Values(InViewCase{"FirstAtTheTop", 0, 1, true},
                                           InViewCase{"SecondAtTheTop", 1, 1, true},
                                           InViewCase{"ThirdCutAtTheTop", 2, 1, false},
                                           InViewCase{"LastAtTheTop", 8, 1, false},
                                           InViewCase{"LastAtTheBottom", 8, 0, true},
                                           InViewCase{"FirstAtTheBottom", 0, 0, false},
                                           InViewCase{"ScrollBeyondTheTopIsTheTop", 0, 1.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test on the parameterised fixture: it runs once and must not call GetParam, which has no
// value here.
TEST_F(IsEntryInView, AViewTallerThanItsContentShowsEveryRow) {
    auto* popup = Build([](engine::GameObject* canvas) {
        auto* go = engine::GameObject::Create("Board", canvas);
        auto* board = go->AddComponent<TourneyLeaderboardPopup>();
        board->scrollViewRect = engine::GameObject::Create("View", go)->AddComponent<engine::RectTransform>();
        // The view is 200 taller than the content, so there is no distance to scroll and the
        // scroll position means nothing.
        board->scrollViewRect->SetSizeDelta({500, 1200});
        auto* content = engine::GameObject::Create("Content", go);
        content->AddComponent<engine::RectTransform>()->SetSizeDelta({500, 1000});
        board->scrollListContent = content->AddComponent<engine::VerticalLayoutGroup>();
        board->entryHeight = 100;
        return board;
    });
    // By its position row 40 would start 4000 down, far outside the view. A true result therefore
    // comes from comparing the sizes and not from placing the row.
    EXPECT_TRUE(popup->IsEntryInView(40, 0.5f));
}

// ---------------------------------------------------------------- the prize table

class PrizeTable : public VarnelsCashFixture {
protected:
    // Selects a template with this pool and opens the prize table on it. The crown numbers are set
    // here because the rules in the tooltip are written from them.
    TourneyPrizePoolPopup* Show(const json& pool) {
        json data = Template("t-1", 10);
        data["prizePool"] = pool;
        data["superCrownCrownsMin"] = 10;
        data["superCrownCrownsMax"] = 50;
        data["diceRollDoublesCrowns"] = 2;
        player->selectedAvailableTourneyData = engine::ReadRecord<TourneyData>(data.dump());
        auto* popup = dynamic_cast<TourneyPrizePoolPopup*>(ui->ShowPopup(UIPopupId::TourneyPrizePoolPopup, true));
        Settle(1);
        return popup;
    }
    // Each prize is worth 100 times its rank, so every slot has its own number. As cash these are
    // cents, and rank 1 reads "1"; as rolls rank 10 reads "1000".
    static json Pool(int prizes, const char* currency = "ATM_CASH") {
        json pool = json::array();
        for (int rank = 1; rank <= prizes; ++rank)
            pool.push_back({{"currencyCode", currency}, {"amount", 100 * rank}, {"rank", rank}});
        return pool;
    }
    // Gives the index of the first active podium, or the number of podiums when none is active, a
    // value that no valid index can equal.
    static size_t ShownPodium(TourneyPrizePoolPopup* popup) {
        for (size_t i = 0; i < popup->podiums.size(); ++i)
            if (popup->podiums[i].element->activeSelf()) return i;
        return popup->podiums.size();
    }
};

// The podiums have 1, 3, 4 and 10 slots.
TEST_F(PrizeTable, ThePoolPicksThePodiumOfItsSizeElseTheLast) {
    // Pools of 5 and 2 have no podium of their own size and fall to the last one, index 3. For 2
    // prizes this is so although the podium with 3 slots could hold them: only an exact size
    // counts.
    const std::pair<int, size_t> cases[] = {{1, 0}, {3, 1}, {4, 2}, {10, 3}, {5, 3}, {2, 3}};
    for (const auto& [prizes, podium] : cases) {
        auto* popup = Show(Pool(prizes));
        EXPECT_EQ(ShownPodium(popup), podium) << prizes << " prizes";
        popup->OnCloseButton();
    }
}

TEST_F(PrizeTable, SlotsShowTheirPrizeAndASmallerPoolClearsTheRest) {
    auto* popup = Show(Pool(10, "ROLLS"));
    // This reference is read again after the popup was closed and shown a second time, so the test
    // needs the popup to be kept and reused. That is also what makes leftovers of the first pool
    // possible.
    const auto& big = popup->podiums[3];
    EXPECT_EQ(big.rewards[9].rewardAmountText->text(), "1000");
    EXPECT_TRUE(big.rewards[9].rollsImage->activeSelf());
    popup->OnCloseButton();

    // Five prizes go to the podium with ten slots. Rank 4 is missing, and rank 11 stands in the
    // fourth position of the list but has no slot to go to.
    json pool = json::array({{{"currencyCode", "ATM_CASH"}, {"amount", 2500}, {"rank", 1}},
                             {{"currencyCode", "ROLLS"}, {"amount", 300}, {"rank", 2}},
                             {{"currencyCode", "TOKENS"}, {"amount", 70}, {"rank", 3}},
                             {{"currencyCode", "ROLLS"}, {"amount", 9}, {"rank", 11}},
                             {{"currencyCode", "ROLLS"}, {"amount", 5}, {"rank", 5}}});
    popup = Show(pool);
    ASSERT_EQ(ShownPodium(popup), 3u);
    // Slots show the bare number, without the dollar sign of the results rows.
    EXPECT_EQ(big.rewards[0].rewardAmountText->text(), "25");
    EXPECT_TRUE(big.rewards[0].cashImage->activeSelf());
    EXPECT_FALSE(big.rewards[0].rollsImage->activeSelf());
    EXPECT_EQ(big.rewards[1].rewardAmountText->text(), "300");
    EXPECT_TRUE(big.rewards[1].rollsImage->activeSelf());
    EXPECT_EQ(big.rewards[2].rewardAmountText->text(), "70");
    // Tokens have neither a cash nor a rolls image, and the rolls image left on by the first pool
    // has to be off again.
    EXPECT_FALSE(big.rewards[2].cashImage->activeSelf() || big.rewards[2].rollsImage->activeSelf());
    // Filling the slots by position in the list would put the 9 of rank 11 here. Prizes are
    // matched to slots by their rank.
    EXPECT_EQ(big.rewards[3].rewardAmountText->text(), "") << "no prize for place 4: cleared";
    EXPECT_EQ(big.rewards[4].rewardAmountText->text(), "5");
    // These slots held 600 to 1000 rolls in the first showing, so both the text and the image have
    // to be cleared.
    for (size_t slot = 5; slot < 10; ++slot) {
        EXPECT_EQ(big.rewards[slot].rewardAmountText->text(), "") << slot;
        EXPECT_FALSE(big.rewards[slot].rollsImage->activeSelf()) << slot;
    }
}

TEST_F(PrizeTable, TwoSlotsOfOneRankFillOnlyTheFirst) {
    auto* popup = Show(Pool(3));
    auto& podium = popup->podiums[1];
    // Gives the second slot the first one's rank and fills the podium again directly. The rank 1
    // prize of 100 cents is used once, as "1". The second slot loses the text it had from the
    // showing, since no slot may repeat a prize.
    podium.rewards[1].rank = 1;
    podium.UpdateUI(popup->tourneyData->prizePool);
    EXPECT_EQ(podium.rewards[0].rewardAmountText->text(), "1");
    EXPECT_EQ(podium.rewards[1].rewardAmountText->text(), "");
}

TEST_F(PrizeTable, TheTitleAndRulesCarryTheTemplate) {
    auto* popup = Show(Pool(3));
    EXPECT_EQ(popup->titleTexts[0]->GetComponent<engine::Text>()->text(), "Cup t-1: prizes");
    EXPECT_EQ(popup->numberOfPlayersText->text(), "6");
    EXPECT_EQ(popup->entryFeeText->text(), "10");
    popup->OnOpenTooltipButton();
    auto* rules = popup->tooltip->gameObject();
    ASSERT_TRUE(rules->activeInHierarchy());
    std::vector<std::string> lines;
    std::vector<engine::Text*> texts;
    rules->GetComponentsInChildren(texts);
    for (auto* text : texts) lines.push_back(text->text());
    // The range joins the minimum of 10 and the maximum of 50 set in Show. Searching all the
    // tooltip's texts keeps the check free of the order of its lines.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Destroy the super crown: 10-50 crowns"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Roll a double: 2 crowns"), lines.end());
    popup->OnCloseTooltipButton();
    EXPECT_FALSE(rules->activeInHierarchy());
}

}  // namespace
