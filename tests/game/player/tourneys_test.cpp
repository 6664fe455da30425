/*
 * Checks how the player object handles tournament lists, joins, sessions, prizes, refunds and
 * red-dot reminders. A test scripts the server's answer for a path, calls the player, then runs
 * Settle so that the answer is processed before stored state, raised events or the request body
 * are compared. The Tourneys fixture supplies history and session JSON, and RedDots builds on it
 * with a fixed clock and time zone. Two parameterized suites feed tables of cases through one body
 * each. The order answer, call, Settle matters throughout, because results are read straight after
 * Settle.
 */
#include <gtest/gtest.h>

#include "engine/core/device_clock.h"
#include "engine/core/local_calendar.h"
#include "tests/game/player/economy_fixture.h"

using nlohmann::json;
using RedDotSource = GlobalEnums::RedDotSource;

namespace {

json Prize(const char* code, int amount, int rank) {
    return {{"currencyCode", code}, {"amount", amount}, {"rank", rank}};
}
// Builds one row of the history answer. The defaults describe a finished, uncollected entry with a
// prize of amount 0, so a test only names what it varies.
json HistoryRow(const std::string& eventId, int64_t startedAt, const std::string& state = "COMPLETE",
                int prize = 0, bool collected = false, const std::string& session = "COMPLETE") {
    json row = {{"eventId", eventId},
                {"startedAt", startedAt},
                {"state", state},
                {"rewardCollected", collected},
                {"playerSessionState", session}};
    // A negative amount leaves the "prize" key out altogether, while 0 still sends a prize object
    // worth nothing. The red-dot cases need both forms.
    if (prize >= 0) row["prize"] = Prize("ROLLS", prize, 1);
    return row;
}

class Tourneys : public testsupport::EconomyFixture {
protected:
    // Goes through the real request instead of assigning tourneyHistory, so the rows also pass the
    // player's own parsing and sorting.
    void LoadHistory(const json& rows) {
        Answer("/tourney/p-1", {{"code", 200}, {"userHistory", rows}});
        player->GetTourneyHistory();
        Settle();
    }
    // Includes a template id and a createTime of 5 on purpose: the join test can then tell "not
    // copied" from "not sent".
    static json Session(const std::string& id) {
        return {{"instanceId", id},
                {"templateId", "t-1"},
                {"sessionState", "STARTED"},
                {"score", 3},
                {"sessionDuration", 180},
                {"createTime", 5},
                {"nextDice", {4, 4}},
                {"superCrown", {{"totalLifePoints", 5}, {"remainingLifePoints", 5}}}};
    }
};

// One row of the prize pool table. The pool is put on template t-1 whatever templateId says;
// templateId only selects which template is asked for its sums.
struct PoolCase {
    const char* name;
    std::string templateId;
    json pool;
    // A vector of pairs rather than a map, because the order of the currencies is part of the
    // expectation.
    std::vector<std::pair<std::string, int>> sums;
};

class PrizePoolSums : public Tourneys, public ::testing::WithParamInterface<PoolCase> {};

// Sums are grouped by currency, and a currency keeps the place of its first prize. In "mixed",
// ROLLS 100, ATM_CASH 500, ROLLS 50 becomes ROLLS 150 followed by ATM_CASH 500.
TEST_P(PrizePoolSums, OneTotalPerCurrencyInFirstSeenOrder) {
    const auto& c = GetParam();
    // The templates are sent with sortIndex 2 before 1, so t-1 can only come first if the player
    // sorts them.
    Answer("/tourney/templates/p-1",
           {{"code", 200},
            {"templates", json::array({{{"templateId", "t-2"}, {"sortIndex", 2}},
                                       {{"templateId", "t-1"}, {"sortIndex", 1}, {"prizePool", c.pool}}})}});
    player->GetAvailableTourneys();
    Settle();
    EXPECT_EQ((*player->availableTourneys)[0].templateId, "t-1") << "sorted by sortIndex";
    std::vector<std::pair<std::string, int>> sums;
    for (const auto& sum : player->GetTourneyPrizePoolSums(c.templateId))
        sums.emplace_back(sum.currencyCode.value_or(""), sum.amount);
    EXPECT_EQ(sums, c.sums);
}

// "cashPlaces" adds 5000 + 2500 + 1000 to 8500 across three ranks. "noPool" asks for t-2, which is
// sent without a prizePool, and "unknownTemplate" for t-9, which is not sent; both must give an
// empty list even though t-1 holds a prize at that moment.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrizePoolSums,
    ::testing::Values(PoolCase{"mixed",
                               "t-1",
                               json::array({Prize("ROLLS", 100, 1), Prize("ATM_CASH", 500, 1),
                                            Prize("ROLLS", 50, 2)}),
                               {{"ROLLS", 150}, {"ATM_CASH", 500}}},
                      PoolCase{"cashPlaces",
                               "t-1",
                               json::array({Prize("ATM_CASH", 5000, 1), Prize("ATM_CASH", 2500, 2),
                                            Prize("ATM_CASH", 1000, 3), Prize("ROLLS", 50, 4)}),
                               {{"ATM_CASH", 8500}, {"ROLLS", 50}}},
                      PoolCase{"emptyPool", "t-1", json::array(), {}},
                      PoolCase{"noPool", "t-2", json::array({Prize("ROLLS", 1, 1)}), {}},
                      PoolCase{"unknownTemplate", "t-9", json::array({Prize("ROLLS", 1, 1)}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows arrive as 1000, 3000, 2000, so neither the sent order nor its reverse would satisfy the
// first check. The second half relies on the loaded history: e-2 is in it, e-9 is not.
TEST_F(Tourneys, HistoryIsNewestFirstAndOnlyAKnownEventsLeaderboardIsKept) {
    LoadHistory(json::array({HistoryRow("e-1", 1000), HistoryRow("e-3", 3000), HistoryRow("e-2", 2000)}));
    std::vector<int64_t> started;
    for (const auto& row : *player->tourneyHistory) started.push_back(row.startedAt);
    EXPECT_EQ(started, (std::vector<int64_t>{3000, 2000, 1000}));

    auto answered = Count(player->OnGetTourneyLeaderboard);
    Answer("/leaderboard/e-2", {{"code", 200},
                                {"eventId", "e-2"},
                                {"leaderboard", json::array({{{"rank", 1}}})},
                                {"currentUser", {{"rank", 1}}}});
    // This answer differs from the stored one in both parts, an empty board and rank 7, so taking
    // over either would show up below.
    Answer(
        "/leaderboard/e-9",
        {{"code", 200}, {"eventId", "e-9"}, {"leaderboard", json::array()}, {"currentUser", {{"rank", 7}}}});
    player->GetTourneyLeaderboard("e-2");
    Settle();
    // Asked second so that there is already a leaderboard to preserve. The event is still raised
    // for it, which is why the count reaches 2: listeners hear about an answer even when nothing
    // was stored.
    player->GetTourneyLeaderboard("e-9");
    Settle();
    EXPECT_EQ(*answered, 2);
    EXPECT_EQ(player->tourneyCurrentleaderboard->size(), 1u) << "the stray answer leaves it as it was";
    EXPECT_EQ(player->tourneyCurrentleaderboardCurrentUser->rank, 1);
}

// Code 114 takes its own path: the template id goes out through OnJoinTourneyNotActive, with
// neither the completion event nor an error popup.
TEST_F(Tourneys, AJoinOfATemplateNoLongerActiveIsReportedWithItsIdAndStoresNothing) {
    std::vector<std::string> notActive;
    player->OnJoinTourneyNotActive.Add([&](const std::string& id) { notActive.push_back(id); });
    auto joined = Count(player->OnJoinTourneyComplete);
    // The answer carries a balance and a session although the join is refused. Rolls staying at 0
    // and the missing session show that both are ignored under this code.
    Answer("/tourney/join", {{"code", 114}, {"balance", BalanceJson(1)}, {"userSession", Session("e-1")}});
    player->JoinTourney("t-7", false);
    Settle();
    EXPECT_EQ(notActive, (std::vector<std::string>{"t-7"}));
    EXPECT_EQ(*joined, 0);
    EXPECT_FALSE(player->playerTourneySessionData);
    EXPECT_EQ(player->playerData.balance.rolls, 0);
    EXPECT_FALSE(ShownErrorPopup());
}

// A success code alone is not enough to start a tourney. Without "userSession" the completion
// event stays silent, no session is stored and the error popup appears.
TEST_F(Tourneys, AJoinAnswerWithoutASessionStartsNothingAndCanBeSentAgain) {
    auto joined = Count(player->OnJoinTourneyComplete);
    Answer("/tourney/join", {{"code", 200}, {"balance", BalanceJson(30)}});
    player->JoinTourney("t-1", false);
    Settle();
    EXPECT_EQ(*joined, 0);
    EXPECT_FALSE(player->playerTourneySessionData);
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "");
    EXPECT_TRUE(ShownErrorPopup());
}

TEST_F(Tourneys, AJoinStartsTheSessionWithItsCrownAndRemembersItOnTheDevice) {
    // Stands for the result of an earlier tourney; a new join has to clear it.
    player->playerTourneyEndSessionData = PlayerTourneySessionData{};
    auto joined = Count(player->OnJoinTourneyComplete);
    Answer("/tourney/join", {{"code", 200}, {"balance", BalanceJson(30)}, {"userSession", Session("e-1")}});
    player->JoinTourney("t-1", true);
    Settle();
    // The whole body is compared, so an added or missing key breaks the test as much as a wrong
    // value does.
    EXPECT_EQ(LastBody("/tourney/join"), (json{{"uid", "p-1"}, {"tourneyId", "t-1"}, {"freeEntry", true}}));
    EXPECT_EQ(player->lastJoinAttemptTemplateId, "t-1");
    EXPECT_EQ(*joined, 1);
    EXPECT_EQ(player->playerData.balance.rolls, 30);
    // The stored session is a partial copy: id, score, dice and crown are taken over, while
    // templateId stays unset and createTime stays 0 although the answer sent "t-1" and 5.
    const auto& session = *player->playerTourneySessionData;
    EXPECT_EQ(session.instanceId, "e-1");
    EXPECT_EQ(session.score, 3);
    EXPECT_EQ(session.nextDice, (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(session.superCrown->totalLifePoints, 5);
    EXPECT_FALSE(session.templateId) << "the template and times are not copied";
    EXPECT_EQ(session.createTime, 0);
    EXPECT_FALSE(player->playerTourneyEndSessionData);
    // The crown's move is observed through its log line, so rewording that message breaks this
    // check.
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
        return l.find("ChangeSuperCrownLocation") != std::string::npos;
    })) << "the tourney board's crown moves";
    // Wipes the copy in memory first, so the id found after loading can only have come from what
    // the join saved.
    player->playerLocalData = PlayerLocalData{};
    player->LoadPlayerLocalData();
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "e-1");
}

// Walks one session through join, update and end. The join has to come first, since the update
// takes its tourneySessionId from the stored session.
TEST_F(Tourneys, UpdatesReplaceTheSessionAndTheEndForgetsItOnTheDevice) {
    Answer("/tourney/join", {{"code", 200}, {"balance", BalanceJson(30)}, {"userSession", Session("e-1")}});
    player->JoinTourney("t-1", false);
    Settle();
    // Hits are collected on the player and sent as crownHits by the next update, which takes no
    // argument.
    player->tourneyCrownHits = 2;
    json updated = Session("e-1");
    updated["score"] = 9;
    updated["crownsWonDouble"] = 2;
    Answer("/tourney/session/update", {{"code", 200}, {"userSession", updated}});
    auto ended = Count(player->OnEndPlayerTourneySessionComplete);
    player->UpdatePlayerTourneySession();
    Settle();
    EXPECT_EQ(LastBody("/tourney/session/update"),
              (json{{"uid", "p-1"}, {"tourneySessionId", "e-1"}, {"crownHits", 2}}));
    EXPECT_EQ(player->playerTourneySessionData->score, 9);
    EXPECT_EQ(player->playerTourneySessionData->crownsWonDouble, 2);

    // The closing answer is kept apart from the running session, in playerTourneyEndSessionData,
    // where its final state can still be read.
    json closed = Session("e-1");
    closed["sessionState"] = "COMPLETE";
    Answer("/tourney/session/end", {{"code", 200}, {"userSession", closed}});
    player->EndPlayerTourneySession();
    Settle();
    EXPECT_EQ(*ended, 1);
    EXPECT_EQ(player->playerTourneyEndSessionData->sessionState, "COMPLETE");
    player->LoadPlayerLocalData();
    EXPECT_EQ(player->playerLocalData.lastEnteredTourneyInstanceId, "");
}

TEST_F(Tourneys, PrizeClaimAndRefundStoreTheBalance) {
    auto claimed = Count(player->OnClaimTourneyPrizeComplete);
    auto refunded = Count(player->OnRefundPlayerTourneyEntryFeeComplete);
    // The claim sends this value as "email"; ClaimTourneyPrize itself receives only the session
    // id.
    player->playerCredentials.paypalInfo = "pay@example.test";
    Answer("/tourney/claim", {{"code", 200}, {"balance", BalanceJson(80)}, {"orderCash", {{"amount", 500}}}});
    player->ClaimTourneyPrize("e-1");
    Settle();
    EXPECT_EQ(LastBody("/tourney/claim"),
              (json{{"uid", "p-1"}, {"tourneySessionId", "e-1"}, {"email", "pay@example.test"}}));
    EXPECT_EQ(player->playerData.balance.rolls, 80);
    EXPECT_EQ(player->selectedCashOrderItemData->amount, 500);

    // Both rows are COMPLETE and differ only in the player's session state, so that field, not the
    // event's state, decides whether an entry can be refunded.
    LoadHistory(json::array({HistoryRow("e-2", 2, "COMPLETE", 0, false, "REFUNDABLE"),
                             HistoryRow("e-3", 3, "COMPLETE", 0, false, "REFUNDED")}));
    auto refundable = player->GetRefundableTourneys();
    ASSERT_EQ(refundable.size(), 1u) << "refunded entries are not refundable";
    EXPECT_TRUE(PlayerManager::IsTourneyRefundable(refundable[0]));
    EXPECT_FALSE(PlayerManager::IsTourneyRefundable(std::nullopt));
    // The refund call has no parameter. It reads the selected history row, so the selection must
    // be made before it; here that yields e-2 in the request.
    player->selectedRefundableTourneyHistoryData = refundable[0];
    Answer("/tourney/session/refund", {{"code", 200}, {"balance", BalanceJson(90)}});
    player->RefundPlayerTourneyEntryFee();
    Settle();
    EXPECT_EQ(LastBody("/tourney/session/refund"), (json{{"uid", "p-1"}, {"tourneySessionId", "e-2"}}));
    EXPECT_EQ(*claimed, 1);
    EXPECT_EQ(*refunded, 1);
    EXPECT_EQ(player->playerData.balance.rolls, 90);
}

// The device sits three hours east of UTC; 2024-01-01 00:00 there is 2023-12-31 21:00 UTC.
constexpr int64_t kLocalNewYear2024 = 1704056400;

// Puts the device in a zone where local and UTC midnight differ, so a day boundary computed in UTC
// would give wrong results. Local midnight of 2024-01-01 is 1704067200 - 3 * 3600 = 1704056400.
class RedDots : public Tourneys {
protected:
    void SetUp() override {
        Tourneys::SetUp();
        // POSIX zone strings count westward, so the minus sign means three hours ahead of UTC.
        engine::LocalCalendar::SetTimeZone("XYZ-3");
        // Zero is the unlocked state; any dot would otherwise stay hidden.
        player->rollsRemainingToUnlockTourney = 0;
    }
    // The zone and clock are set through static calls, not on the player, so they would carry over
    // into later tests.
    void TearDown() override {
        engine::LocalCalendar::SetTimeZone("");
        engine::DeviceClock::UseSystemClock();
        Tourneys::TearDown();
    }
    // Tests count in seconds, the device clock in milliseconds.
    void At(int64_t unixSeconds) { engine::DeviceClock::Set(unixSeconds * 1000); }
};

// At 00:30 local it is still 21:30 UTC on 31 December, yet the result is 1 January. One second
// before midnight gives the previous day: 864000000000 ticks of 100 ns are 86400 seconds.
TEST_F(RedDots, LocalMidnightIsCountedInTicksOfTheLocalCalendar) {
    At(kLocalNewYear2024 + 30 * 60);
    EXPECT_EQ(PlayerManager::LocalDayStartTicks(), 638396640000000000) << "2024-01-01 as a local date";
    At(kLocalNewYear2024 - 1);
    EXPECT_EQ(PlayerManager::LocalDayStartTicks(), 638396640000000000 - 864000000000);
}

struct DotCase {
    const char* name;
    // A null value means the history is never requested, which differs from an empty list.
    json history;
    bool unlocked;
    RedDotSource source;
    bool expected;
};

class RedDotRule : public RedDots, public ::testing::WithParamInterface<DotCase> {};

// A dot needs an unlocked feature, a row that is exactly COMPLETE, a prize above 0 that is not
// collected, and one of the two tourney sources.
TEST_P(RedDotRule, ShowsForACompletedUncollectedPrizeOnceUnlocked) {
    const auto& c = GetParam();
    At(kLocalNewYear2024);
    if (!c.history.is_null()) LoadHistory(c.history);
    player->rollsRemainingToUnlockTourney = c.unlocked ? 0 : 3;
    EXPECT_EQ(player->ShouldShowRedDot(c.source), c.expected);
}

// Each case expecting false changes one condition of "prize", so a wrong result points at the rule
// concerned. "lowerCaseState" pins the state comparison as case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedDotRule,
    ::testing::Values(DotCase{"prize", json::array({HistoryRow("e-1", 1, "COMPLETE", 250)}), true,
                              RedDotSource::TourneyButton, true},
                      DotCase{"resultsTab", json::array({HistoryRow("e-1", 1, "COMPLETE", 250)}), true,
                              RedDotSource::TourneyResults, true},
                      DotCase{"zeroPrize", json::array({HistoryRow("e-1", 1, "COMPLETE", 0)}), true,
                              RedDotSource::TourneyButton, false},
                      DotCase{"noPrize", json::array({HistoryRow("e-1", 1, "COMPLETE", -1)}), true,
                              RedDotSource::TourneyButton, false},
                      DotCase{"collected", json::array({HistoryRow("e-1", 1, "COMPLETE", 250, true)}), true,
                              RedDotSource::TourneyButton, false},
                      DotCase{"stillRunning", json::array({HistoryRow("e-1", 1, "IN_PROGRESS", 250)}), true,
                              RedDotSource::TourneyButton, false},
                      DotCase{"lowerCaseState", json::array({HistoryRow("e-1", 1, "complete", 250)}), true,
                              RedDotSource::TourneyButton, false},
                      DotCase{"locked", json::array({HistoryRow("e-1", 1, "COMPLETE", 250)}), false,
                              RedDotSource::TourneyButton, false},
                      DotCase{"noHistory", nullptr, true, RedDotSource::TourneyButton, false},
                      DotCase{"otherSource", json::array({HistoryRow("e-1", 1, "COMPLETE", 250)}), true,
                              static_cast<RedDotSource>(2), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedDots, ADismissalLastsUntilLocalMidnightAndOnlyForItsSource) {
    // Noon keeps the moment of dismissal apart from the start of its day. The saved date checked
    // at the end is midnight, not noon, which would be 432000000000 ticks more.
    At(kLocalNewYear2024 + 12 * 3600);
    LoadHistory(json::array({HistoryRow("e-1", 1, "COMPLETE", 250)}));
    std::vector<RedDotSource> heard;
    player->OnRedDotDimisss.Add([&](RedDotSource source) { heard.push_back(source); });
    player->DismissRedDot(RedDotSource::TourneyButton);
    // The repeat raises the event again but updates the existing entry instead of adding a second.
    player->DismissRedDot(RedDotSource::TourneyButton);
    EXPECT_EQ(heard, (std::vector<RedDotSource>{RedDotSource::TourneyButton, RedDotSource::TourneyButton}));
    EXPECT_EQ(player->playerLocalData.redDotsLastDismissed.size(), 1u) << "one entry per source";
    EXPECT_FALSE(player->ShouldShowRedDot(RedDotSource::TourneyButton));
    EXPECT_TRUE(player->ShouldShowRedDot(RedDotSource::TourneyResults));

    At(kLocalNewYear2024 + 86400 - 1);  // 23:59:59 local
    EXPECT_FALSE(player->ShouldShowRedDot(RedDotSource::TourneyButton));
    // The dismissal is tied to a local date, not to a 24-hour span: made at noon, it ends after
    // twelve hours.
    At(kLocalNewYear2024 + 86400);  // local midnight, 21:00 UTC
    EXPECT_TRUE(player->ShouldShowRedDot(RedDotSource::TourneyButton));

    // Clears memory so that the entry must come back from saved data.
    player->playerLocalData = PlayerLocalData{};
    player->LoadPlayerLocalData();
    ASSERT_EQ(player->playerLocalData.redDotsLastDismissed.size(), 1u) << "kept on the device";
    EXPECT_EQ(player->playerLocalData.redDotsLastDismissed[0].date, 638396640000000000);
}

}  // namespace
