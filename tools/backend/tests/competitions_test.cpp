// The stand-in backend's competitions over time: a cash-tourney session that runs out without an end
// report is ended by the server, and the clock of the test interface moves periods and sessions on.
#include "backend_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using backendtest::BackendTest;
using nlohmann::json;

class Competitions : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        std::tie(uid_, token_) = SignIn();
    }

    json Call(const std::string& path, const json& body) { return Post(path, body, token_); }
    json Join(const std::string& templateId)
    {
        return Call("/v1/tourney/join", {{"uid", uid_}, {"tourneyId", templateId}, {"freeEntry", templateId == "tourney-free"}});
    }
    json HistoryRow(const std::string& eventId)
    {
        const json history = Get("/v1/tourney/" + uid_, token_);
        for (const auto& row : history["userHistory"]) {
            if (row["eventId"] == eventId) {
                return row;
            }
        }
        return json();
    }
    void AdvanceClock(int seconds)
    {
        Post("/__clock", {{"advanceSeconds", seconds}});
        ASSERT_EQ(lastStatus_, 200);
    }

    std::string uid_, token_;
};

// The Cash Sprint lasts 180 s, with a minute's grace for the end report.
TEST_F(Competitions, ASessionThatRanOutIsEndedByTheServerAndFreesThePlayerForTheNextJoin)
{
    const auto played = Join("tourney-cash")["userSession"]["instanceId"].get<std::string>();
    Call("/v1/tourney/session/update", {{"uid", uid_}, {"tourneySessionId", played}, {"crownHits", 1}});
    ASSERT_EQ(lastStatus_, 200);
    Join("tourney-rolls");
    EXPECT_EQ(lastStatus_, 409) << "the session still runs";

    AdvanceClock(180 + 60 + 1);
    const auto row = HistoryRow(played);
    EXPECT_EQ(row["playerSessionState"], "COMPLETE") << row;
    EXPECT_EQ(row["state"], "COMPLETE") << "the house took the empty seats and the places are final";
    EXPECT_GT(row["rank"].get<int>(), 0);
    const auto board = Get("/v1/tourney/" + uid_ + "/leaderboard/" + played, token_);
    EXPECT_EQ(board["leaderboard"].size(), 5u);
    EXPECT_EQ(board["currentUser"]["state"], "COMPLETE");

    const auto next = Join("tourney-rolls");
    EXPECT_EQ(lastStatus_, 200) << next;
    const auto unplayed = next["userSession"]["instanceId"].get<std::string>();
    const json late = Call("/v1/tourney/session/end", {{"uid", uid_}, {"tourneySessionId", played}});
    EXPECT_EQ(late["userSession"]["sessionState"], "COMPLETE") << "a late end report gets the server's end";

    // Run out without a throw: the entry fee can be refunded, once.
    AdvanceClock(300 + 60 + 1);
    EXPECT_EQ(HistoryRow(unplayed)["playerSessionState"], "REFUNDABLE");
    const int rolls = Get("/__players/" + uid_)["balance"]["rolls"];
    const json refund = {{"uid", uid_}, {"tourneySessionId", unplayed}};
    EXPECT_EQ(Call("/v1/tourney/session/refund", refund)["balance"]["rolls"], rolls + 10);
    EXPECT_EQ(Call("/v1/tourney/session/refund", refund)["balance"]["rolls"], rolls + 10);
}

// The record of a session's throws adds up to the session: numbered from 1, each one's score after
// it the sum of what the throws so far won, the last one's the session's score.
TEST_F(Competitions, TheRecordedThrowsOfASessionAddUpToItsScore)
{
    const auto eventId = Join("tourney-free")["userSession"]["instanceId"].get<std::string>();
    int score = 0;
    for (int hits : {3, 0, 2, 1}) {
        score = Call("/v1/tourney/session/update", {{"uid", uid_}, {"tourneySessionId", eventId}, {"crownHits", hits}})
                    ["userSession"]["score"];
        ASSERT_EQ(lastStatus_, 200);
    }
    const json record = Get("/__players/" + uid_ + "/tourney/throws");
    ASSERT_EQ(record["throws"].size(), 4u) << record;
    int sum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const json& t = record["throws"][i];
        sum += t["crownsWonHit"].get<int>() + t["crownsWonDouble"].get<int>();
        EXPECT_EQ(t["throw"], i + 1) << t;
        EXPECT_EQ(t["scoreAfter"], sum) << t;
    }
    EXPECT_EQ(sum, score);
    EXPECT_EQ(record["sessions"][0]["score"], score);
    EXPECT_EQ(record["sessions"][0]["throws"], 4);
}

TEST_F(Competitions, TheClockMovesOnlyForwardAndEndsTheTournamentPeriod)
{
    Post("/__clock", {{"advanceSeconds", -5}});
    EXPECT_EQ(lastStatus_, 400);
    Post("/__players/" + uid_ + "/crowns", {{"crowns", 12}});
    const auto before = Get("/v1/tournament/common/" + uid_, token_)["tournamentData"];
    const std::int64_t end = before["tournamentSettings"]["basicEndTime"];
    EXPECT_EQ(before["basicTournamentStatus"]["crownsTotal"], 12);
    AdvanceClock(static_cast<int>(end - before["tournamentSettings"]["basicStartTime"].get<std::int64_t>()));
    const auto after = Get("/v1/tournament/common/" + uid_, token_)["tournamentData"];
    EXPECT_GT(after["tournamentSettings"]["basicEndTime"].get<std::int64_t>(), end);
    EXPECT_EQ(after["basicTournamentStatus"]["crownsTotal"], 0) << "a new period";
    EXPECT_EQ(after["basicTournamentStatus"]["reset"], true) << "the ended period's results wait";
}

// A Royale place reads as its share of the field: the last of four is in the top 100%, the first in the
// top 25%; the cash a place pays is the jackpot's share of the first three.
TEST_F(Competitions, RoyalePlacesCarryTheirPercentageOfTheField)
{
    Post("/__players/" + uid_ + "/crowns", {{"crowns", 55}});
    const json board = Get("/v1/tournament/royale/leaderboard", token_);
    const auto& rows = board["leaderboard"];
    ASSERT_EQ(rows.size(), 4u) << board;
    for (const auto& row : rows) {
        const int rank = row["rank"];
        EXPECT_EQ(row["percentage"], rank * 25) << row;
        EXPECT_EQ(row["isInCashPosition"], rank <= 3) << row;
    }
    EXPECT_EQ(rows[0]["rewardAmount"], 25000);
    EXPECT_EQ(board["currentUser"]["rank"], 4);
    EXPECT_EQ(board["currentUser"]["percentage"], 100);
}

TEST_F(Competitions, ATemplateCanAskForAnInterstitialAndKeepsItWhenSwitchedOffAndOn)
{
    const auto interstitialOf = [this](const std::string& id) {
        const json reply = Get("/v1/tourney/templates/" + uid_, token_);
        for (const auto& t : reply["templates"]) {
            if (t["templateId"] == id) {
                return t["interstitialRequired"];
            }
        }
        return json();
    };
    EXPECT_EQ(interstitialOf("tourney-rolls"), false);
    Post("/__tourneys/tourney-rolls", {{"interstitialRequired", true}});
    EXPECT_EQ(interstitialOf("tourney-rolls"), true);
    EXPECT_EQ(interstitialOf("tourney-free"), false);
    Post("/__tourneys/tourney-rolls", {{"active", false}});
    EXPECT_EQ(interstitialOf("tourney-rolls"), json()) << "switched off: not offered";
    Post("/__tourneys/tourney-rolls", {{"active", true}});
    EXPECT_EQ(interstitialOf("tourney-rolls"), true);
}

} // namespace
