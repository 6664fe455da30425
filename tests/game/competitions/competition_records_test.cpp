/*
 * Table-driven checks of plain records and text helpers, run without the app or the scripted
 * server: JSON read into tourney history rows, the pick of a headline prize among reward sums,
 * amounts in cents turned into money text, and the order of winners. The inputs are built inside
 * the tests, so a test can be changed without touching the others. Named table rows put their name
 * in the failure trace; the money rows print their amount instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "game/competitions/competition_texts.h"
#include "game/competitions/tourney_records.h"
#include "game/competitions/winner_records.h"
#include "game/player/player_manager.h"

namespace {

// One history row as a reply carries it, and what the shared rules make of it at a given time.
struct HistoryRowCase {
    const char* name;
    const char* json;
    // The one row expecting true has the state COMPLETE in exact case, a prize above 0 and no
    // rewardCollected flag. Rows with a prize of 0, with the flag, with another state or with a
    // lower-case state expect false.
    bool uncollected;
    // Follows playerSessionState alone, matched in exact case: the refundable row has no prize and
    // is still IN_PROGRESS.
    bool refundable;
    int64_t nowSeconds;
    // startedAt is in milliseconds and nowSeconds in seconds, so the start is cut to whole seconds
    // first: 1700000000999 becomes 1700000000, and 1700000060 minus that is 60. Rounding the start
    // up would give 59.
    int64_t secondsSinceStart;
};

TEST(CashTourneyRecords, HistoryRowsReadExactlyAndTheSharedRulesFollowTheirNames) {
    // A missing or wrongly typed startedAt stays 0, so the elapsed time equals the current time: 5
    // for the empty object, 100 for the start given as text.
    const HistoryRowCase cases[] = {
        {"a won, uncollected prize",
         R"({"state":"COMPLETE","prize":{"currencyCode":"ROLLS","amount":250},"startedAt":1700000000999})",
         true, false, 1700000060, 60},
        {"no keys at all: the defaults", "{}", false, false, 5, 5},
        {"prize of 0", R"({"state":"COMPLETE","prize":{"amount":0}})", false, false, 0, 0},
        {"collected", R"({"state":"COMPLETE","prize":{"amount":300},"rewardCollected":true})", false, false,
         0, 0},
        {"still running", R"({"state":"IN_PROGRESS","prize":{"amount":300}})", false, false, 0, 0},
        {"state in lower case", R"({"state":"complete","prize":{"amount":300}})", false, false, 0, 0},
        {"refundable", R"({"state":"IN_PROGRESS","playerSessionState":"REFUNDABLE","startedAt":1000})", false,
         true, 10, 9},
        {"refunded already", R"({"playerSessionState":"REFUNDED"})", false, false, 0, 0},
        {"refundable in lower case", R"({"playerSessionState":"refundable"})", false, false, 0, 0},
        {"a start given as text keeps 0", R"({"startedAt":"1700000000999"})", false, false, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = engine::ReadRecord<TourneyHistoryData>(c.json);
        // Even an empty object or a field of the wrong type must yield a row, and the lines below
        // dereference it.
        ASSERT_TRUE(row);
        EXPECT_EQ(row->HasUncollectedPrize(), c.uncollected);
        EXPECT_EQ(PlayerManager::IsTourneyRefundable(*row), c.refundable);
        EXPECT_EQ(row->SecondsSinceStart(c.nowSeconds), c.secondsSinceStart);
    }
}

RewardResultData Sum(const char* code, int32_t amount) {
    RewardResultData sum;
    sum.currencyCode = code;
    sum.amount = amount;
    return sum;
}

TEST(CashTourneyRecords, TheHeadlinePrizeIsTheCashSumElseRollsElseTheFirst) {
    struct Case {
        const char* name;
        std::vector<RewardResultData> sums;
        const char* expected;  // null: no headline
    };
    // In the first two rows the preferred code stands second, so taking the first sum would fail
    // them.
    const Case cases[] = {
        {"cash after rolls", {Sum("ROLLS", 50), Sum("ATM_CASH", 8500)}, "ATM_CASH"},
        {"rolls after tokens", {Sum("TOKENS", 10), Sum("ROLLS", 50)}, "ROLLS"},
        {"tokens only", {Sum("TOKENS", 10)}, "TOKENS"},
        {"codes are exact", {Sum("atm_cash", 1), Sum("ENERGY", 2)}, "atm_cash"},
        {"no sums", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RewardResultData* headline = TourneyHeadlinePrize(c.sums);
        // The empty list expects null, and the loop moves on before the pointer is read.
        if (!c.expected) {
            EXPECT_EQ(headline, nullptr);
            continue;
        }
        ASSERT_NE(headline, nullptr);
        EXPECT_EQ(headline->currencyCode, c.expected);
    }
}

TEST(CompetitionTexts, MoneyIsWrittenAsEachViewWritesIt) {
    struct Case {
        // In cents. For 1050 the first two columns drop the trailing zero (10.5) while the winners
        // feed keeps two decimals (10.50). For -5 the minus stands after the dollar sign in the
        // cash text and before it in the winners feed.
        int64_t amount;
        const char* cash;         // the crown competition and the cash tourneys
        const char* prizeAmount;  // an ATM_CASH prize amount without the sign
        const char* winner;       // the winners feed
    };
    const Case cases[] = {
        {1050, "$10.5", "10.5", "$10.50"},
        {5000, "$50", "50", "$50.00"},
        {2550, "$25.5", "25.5", "$25.50"},
        {1234, "$12.34", "12.34", "$12.34"},
        {100, "$1", "1", "$1.00"},
        {5, "$0.05", "0.05", "$0.05"},
        {1005, "$10.05", "10.05", "$10.05"},
        {0, "$0", "0", "$0.00"},
        {250000, "$2500", "2500", "$2500.00"},
        {100000000, "$1000000", "1000000", "$1000000.00"},
        {-5, "$-0.05", "-0.05", "-$0.05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompetitionTexts::CashText(c.amount), c.cash) << c.amount;
        EXPECT_EQ(CompetitionTexts::PrizeAmountText("ATM_CASH", c.amount), c.prizeAmount) << c.amount;
        EXPECT_EQ(CompetitionTexts::WinnerCashText(c.amount), c.winner) << c.amount;
    }
    EXPECT_EQ(CompetitionTexts::PrizeAmountText("ROLLS", 150), "150") << "other currencies are whole numbers";
    EXPECT_EQ(CompetitionTexts::PrizeAmountText("atm_cash", 150), "150") << "the code is exact";
    // A gift card amount is in whole dollars: 25 reads $25, where the cash text would read it as
    // cents.
    EXPECT_EQ(CompetitionTexts::GiftCardText(25), "$25");
}

TEST(WinnerRecords, TheNewestWinComesFirst) {
    auto winner = [](const char* name, int64_t createdAt) {
        WinnerData w;
        w.firstName = name;
        w.createdAt = createdAt;
        return w;
    };
    // The comparison runs backwards in time: the later win gives -1, so an ascending sort puts it
    // first.
    EXPECT_EQ(winner("a", 20).CompareTo(winner("b", 10)), -1);
    EXPECT_EQ(winner("a", 10).CompareTo(winner("b", 20)), 1);
    EXPECT_EQ(winner("a", 10).CompareTo(winner("b", 10)), 0);
    std::vector<WinnerData> list = {winner("old", 10), winner("new", 30), winner("mid", 20)};
    // The test for below zero keeps equal times equivalent, as a sort predicate must, and the
    // stable sort then leaves such winners in their incoming order.
    std::stable_sort(list.begin(), list.end(),
                     [](const WinnerData& a, const WinnerData& b) { return a.CompareTo(b) < 0; });
    EXPECT_EQ(list[0].firstName, "new");
    EXPECT_EQ(list[1].firstName, "mid");
    EXPECT_EQ(list[2].firstName, "old");
}

}  // namespace
