/*
 * Checks how competition JSON becomes typed records, and what those records then derive from their
 * fields. In the first test ExpectReplies reads a text into a fresh CompetitionReplyProbe through
 * engine::ReadRecord and hands it to the case's own check. The other two tests call ReadRecord
 * directly, one to build tier settings from a single server record and one to try the winners'
 * sort order. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "game/competitions/tournament_records.h"
#include "game/competitions/tourney_records.h"
#include "game/competitions/winner_records.h"
#include "tests/game/replies/reply_cases.h"

namespace {

using CashoutRewardType = GlobalEnums::CashoutRewardType;
using CurrencyType = GlobalEnums::CurrencyType;
using TourneyInstanceState = GlobalEnums::TourneyInstanceState;
using TourneyPlayerSessionState = GlobalEnums::TourneyPlayerSessionState;

// The competition records as the tournament and tourney replies nest them.
struct CompetitionReplyProbe {
    // Optionals let a check tell an absent object from one whose fields merely hold defaults. The
    // lists need no such distinction here: without their key they are simply empty.
    std::optional<CrownTournamentStatusData> basicStatus;
    std::optional<CrownRoyaleStatusData> royaleStatus;
    std::vector<CrownRoyaleLeaderboardEntryData> leaderboard;
    std::optional<CrownRoyaleLeaderboardEntryData> currentUser;
    std::vector<TournamentWinnerEntryData> winners;
    std::vector<TourneyData> templates;
    std::vector<TourneyHistoryData> userHistory;
    std::vector<TourneyLeaderboardEntryData> tourneyLeaderboard;
    // The keys in the case texts are spelled exactly as these members, so renaming a member means
    // changing the texts too.
    ENGINE_RECORD(CompetitionReplyProbe, basicStatus, royaleStatus, leaderboard, currentUser, winners, templates,
                  userHistory, tourneyLeaderboard)
};

// Three texts run through the same probe: a filled reply, an empty object, and one with nulls and
// near-miss names. A failed ASSERT leaves only the current check function, so the later cases
// still run.
TEST(ReplyCompetitions, TournamentAndTourneyReplies) {
    ExpectReplies<CompetitionReplyProbe>({
        {"full",
         R"({"basicStatus":{"enrolled":true,"crownsTotal":42,"userLeaderboardRank":1,"reset":false},
             "royaleStatus":{"enrolled":true,"crownsTotal":7,"userLeaderboardRank":3,"reset":true,"eligible":true},
             "leaderboard":[{"firstName":"Ann","rank":1,"crowns":90,"percentage":1,"rewardAmount":50000,
                             "isInCashPosition":true},
                            {"firstName":"Bo","rank":2,"crowns":80,"rewardImageUrl":"https://img/tv.png",
                             "isInCashPosition":false}],
             "currentUser":{"firstName":"Me","rank":3,"crowns":7,"percentage":30},
             "winners":[{"firstName":"Cy","countryCode":"US","rewardType":"ATM_JACKPOT","rewardAmount":250000,
                         "jackpotClaimTime":1735000000}],
             "templates":[{"templateId":"t1","name":"Quick 10","sortIndex":2,"entryFee":25,"numberOfPlayers":10,
                           "sessionDuration":120,"endTime":1735000000123,"freeEntry":true,
                           "prizePool":[{"reason":"RANK","currencyCode":"ATM_CASH","amount":5000,"rank":1},
                                        {"currencyCode":"ROLLS","amount":50,"rank":2}],
                           "superCrownMaxAllowedHits":2,"interstitialRequired":true}],
             "userHistory":[{"rank":1,"prize":{"currencyCode":"ATM_CASH","amount":5000,"rank":1},
                             "startedAt":1735000000123,"state":"COMPLETE","playerSessionState":"REFUNDABLE",
                             "backGroundAsset":"bg/quick","eventId":"e1","entryFee":25,"totalPlayers":10}],
             "tourneyLeaderboard":[{"rank":1,"firstName":"Di","state":"COMPLETE","score":12,
                                    "prize":{"currencyCode":"ATM_CASH","amount":1050,"rank":1}},
                                   {"rank":2,"state":""}]})",
         [](const CompetitionReplyProbe& r) {
             // Both optionals are dereferenced below, so the check has to stop here if either is
             // empty.
             ASSERT_TRUE(r.basicStatus && r.royaleStatus);
             EXPECT_TRUE(r.basicStatus->enrolled);
             EXPECT_EQ(r.basicStatus->userLeaderboardRank, 1);
             EXPECT_TRUE(r.royaleStatus->eligible);
             EXPECT_TRUE(r.royaleStatus->reset);
             EXPECT_EQ(r.royaleStatus->crownsTotal, 7);

             ASSERT_EQ(r.leaderboard.size(), 2u);
             EXPECT_EQ(r.leaderboard[0].rewardAmount, 50000);
             EXPECT_FALSE(r.leaderboard[1].isInCashPosition);
             EXPECT_EQ(r.leaderboard[1].rewardImageUrl, "https://img/tv.png");
             ASSERT_TRUE(r.currentUser);
             // The text gives this user no isInCashPosition, while Bo's explicit false above stays
             // false. The field therefore starts as true, unlike the other flags checked here.
             EXPECT_TRUE(r.currentUser->isInCashPosition) << "a missing key reads as a cash place";
             EXPECT_EQ(r.currentUser->percentage, 30);

             ASSERT_EQ(r.winners.size(), 1u);
             // The conversion renames fields: rewardAmount 250000 comes out as winAmount, and
             // jackpotClaimTime 1735000000 as createdAt.
             WinnerData winner = r.winners[0].ToWinnerData();
             EXPECT_EQ(winner.firstName, "Cy");
             EXPECT_EQ(winner.countryCode, "US");
             EXPECT_EQ(winner.GetRewardType(), CashoutRewardType::ATM_JACKPOT);
             EXPECT_EQ(winner.winAmount, 250000);
             EXPECT_EQ(winner.createdAt, 1735000000);
             // The entry carries no image, and the conversion leaves the field unset.
             EXPECT_FALSE(winner.profileImageUrl);

             ASSERT_EQ(r.templates.size(), 1u);
             const auto& tourney = r.templates[0];
             EXPECT_EQ(tourney.templateId, "t1");
             EXPECT_EQ(tourney.entryFee, 25);
             // Thirteen digits do not fit in 32 bits, so the field must be 64-bit; the winner's
             // claim time above is a ten-digit value on a different scale.
             EXPECT_EQ(tourney.endTime, int64_t{1735000000123});
             EXPECT_TRUE(tourney.freeEntry);
             EXPECT_TRUE(tourney.interstitialRequired);
             // Neither key is in the template, so the flag reads false and the asset stays unset.
             EXPECT_FALSE(tourney.limitedTimeOnly);
             EXPECT_FALSE(tourney.backgroundAsset);
             ASSERT_EQ(tourney.prizePool.size(), 2u);
             EXPECT_EQ(tourney.prizePool[0].GetCurrency(), CurrencyType::ATM_CASH);
             EXPECT_EQ(tourney.prizePool[0].reason, "RANK");
             // The prizes keep the order of the text: the ROLLS prize, which has no reason, stays
             // second.
             EXPECT_EQ(tourney.prizePool[1].rank, 2);
             EXPECT_EQ(tourney.prizePool[1].amount, 50);

             ASSERT_EQ(r.userHistory.size(), 1u);
             const auto& row = r.userHistory[0];
             EXPECT_EQ(row.startedAt, int64_t{1735000000123}) << "milliseconds";
             EXPECT_EQ(row.GetState(), TourneyInstanceState::COMPLETE);
             EXPECT_EQ(row.GetPlayerSessionState(), TourneyPlayerSessionState::REFUNDABLE);
             // This key has a capital G in the history row, while the template's field is
             // backgroundAsset. The two spellings are not interchangeable.
             EXPECT_EQ(row.backGroundAsset, "bg/quick");
             // The row is COMPLETE, its prize is 5000 and it has no rewardCollected key, which
             // together count as uncollected. The REFUNDABLE session state does not prevent it.
             EXPECT_TRUE(row.HasUncollectedPrize());

             ASSERT_EQ(r.tourneyLeaderboard.size(), 2u);
             EXPECT_EQ(r.tourneyLeaderboard[0].GetState(), TourneyPlayerSessionState::COMPLETE);
             ASSERT_TRUE(r.tourneyLeaderboard[0].prize);
             EXPECT_EQ(r.tourneyLeaderboard[0].prize->amount, 1050);
             // An empty state is kept as text, yet it matches no enum name, so GetState returns
             // nothing. Callers have to test the result before using it.
             EXPECT_EQ(r.tourneyLeaderboard[1].state, "") << "a seat still being filled";
             EXPECT_FALSE(r.tourneyLeaderboard[1].GetState());
             EXPECT_FALSE(r.tourneyLeaderboard[1].prize);
         }},
        {"no keys", "{}",
         [](const CompetitionReplyProbe& r) {
             // An empty object still reads as a valid record; ExpectReplies would report a failed
             // read before reaching this check.
             EXPECT_FALSE(r.basicStatus);
             EXPECT_FALSE(r.royaleStatus) << "the tier shown is NONE until a status arrives";
             EXPECT_TRUE(r.leaderboard.empty());
             EXPECT_FALSE(r.currentUser);
             EXPECT_TRUE(r.templates.empty());
             EXPECT_TRUE(r.userHistory.empty());
         }},
        {"nulls, lower-case states and missing prizes",
         R"({"royaleStatus":{"eligible":null,"enrolled":null},"currentUser":{"isInCashPosition":null},
             "userHistory":[{"state":"complete","prize":{"amount":300}},
                            {"state":"COMPLETE","prize":{"amount":0}},
                            {"state":"COMPLETE","prize":null},
                            {"state":"COMPLETE","prize":{"amount":300},"rewardCollected":true},
                            {"state":null,"playerSessionState":"refundable","startedAt":null}]})",
         [](const CompetitionReplyProbe& r) {
             ASSERT_TRUE(r.royaleStatus && r.currentUser);
             // A null acts like a missing key and leaves the default in place: false for eligible,
             // true for isInCashPosition just below.
             EXPECT_FALSE(r.royaleStatus->eligible);
             EXPECT_TRUE(r.currentUser->isInCashPosition);
             ASSERT_EQ(r.userHistory.size(), 5u);
             EXPECT_FALSE(r.userHistory[0].GetState()) << "states are exact names";
             // Compared with the full case, the rows fail for different reasons: a lower-case
             // state, a prize of 0, a null prize, a reward already collected, and no state at all.
             for (const auto& row : r.userHistory) EXPECT_FALSE(row.HasUncollectedPrize());
             // Null leaves the state unset, which differs from the empty text of the filling seat
             // in the full case.
             EXPECT_FALSE(r.userHistory[4].state);
             EXPECT_FALSE(r.userHistory[4].GetPlayerSessionState());
             EXPECT_EQ(r.userHistory[4].startedAt, 0);
         }},
    });
}

// One flat server record feeds three settings objects. The basic and royal values all differ, so a
// constructor that copied from the wrong tier would fail.
TEST(ReplyCompetitions, TierSettingsAreCopiedFromTheServerSettings) {
    auto api = engine::ReadRecord<TournamentSettingsApiData>(
        R"({"basicStartTime":1735000000,"basicEndTime":1735600000,"basicMinCrownsRequired":10,
            "basicCashJackpotAmount":2550,"royalStartTime":1735100000,"royalEndTime":1735700000,
            "royalMinCrownsRequired":50,"royalCashJackpotAmount":100000,"diceRollDoublesCrowns":2,
            "superCrownCrownsMin":3,"superCrownCrownsMax":9,"superCrownMaxAllowedHits":1})");
    ASSERT_TRUE(api);

    // Takes the basic fields and drops the prefix, so basicMinCrownsRequired 10 becomes
    // minCrownsRequired 10.
    CrownTournamentSettingsData crown(*api);
    EXPECT_EQ(crown.startTime, 1735000000);
    EXPECT_EQ(crown.endTime, 1735600000);
    EXPECT_EQ(crown.minCrownsRequired, 10);
    EXPECT_EQ(crown.cashJackpotAmount, 2550);

    // Same field names as the basic tier but filled from the royal keys, so the minimum here is 50
    // rather than 10.
    CrownRoyaleSettingsData royale(*api);
    EXPECT_EQ(royale.startTime, 1735100000);
    EXPECT_EQ(royale.endTime, 1735700000);
    EXPECT_EQ(royale.minCrownsRequired, 50);
    EXPECT_EQ(royale.cashJackpotAmount, 100000);

    // These values have no tier prefix in the server record and belong to neither tier.
    CommonTournamentSettingsData common(*api);
    EXPECT_EQ(common.diceRollDoublesCrowns, 2);
    EXPECT_EQ(common.superCrownCrownsMin, 3);
    EXPECT_EQ(common.superCrownCrownsMax, 9);
    EXPECT_EQ(common.superCrownMaxAllowedHits, 1);
}

// Covers a winner read directly from JSON, without ToWinnerData, and then the ordering given by
// CompareTo.
TEST(ReplyCompetitions, CashoutWinnersSortNewestFirst) {
    auto reply = engine::ReadRecord<WinnerData>(R"({"firstName":"Eve","type":"gift_card","winAmount":5})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->type, "gift_card");
    // The lower-case name is kept as text but matches no reward type.
    EXPECT_FALSE(reply->GetRewardType());

    // Only createdAt is set, so the order below depends on time alone.
    std::vector<WinnerData> winners(3);
    winners[0].createdAt = 1735000000;
    winners[1].createdAt = 1735000300;
    winners[2].createdAt = 1734000000;
    // A negative CompareTo puts the first winner earlier, and the later time gives the negative
    // result: 1735000300 goes ahead of 1735000000, and 1734000000 ends last.
    std::sort(winners.begin(), winners.end(),
              [](const WinnerData& a, const WinnerData& b) { return a.CompareTo(b) < 0; });
    EXPECT_EQ(winners[0].createdAt, 1735000300);
    EXPECT_EQ(winners[1].createdAt, 1735000000);
    EXPECT_EQ(winners[2].createdAt, 1734000000);
    // A winner must compare equal to itself, because std::sort needs a comparison that is false
    // for equal elements.
    EXPECT_EQ(winners[0].CompareTo(winners[0]), 0);
}

}  // namespace
