// The claims of the stand-in backend: each credits once, and a re-sent claim gets its first answer.
#include "tests/backend_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using nlohmann::json;

class ClaimsTest : public backendtest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        std::tie(uid_, token_) = SignIn();
    }

    json Balance() { return Get("/__players/" + uid_)["balance"]; }

    json StartGame() { return Post("/v8/dicegame/start", {{"uid", uid_}, {"worldId", "world_0"}}, token_); }

    json EndGame(const json& start, int crownHits = 0)
    {
        return Post("/v9/dicegame/end",
                    {{"uid", uid_}, {"worldId", "world_0"}, {"gameId", start["gameId"]}, {"nextDiceGame", false},
                     {"rollMultiplier", 1}, {"breakablesCount", 0}, {"unBreakablesCount", 0}, {"crownHits", crownHits}},
                    token_);
    }

    std::string GrantOffer(const std::string& currency, int amount)
    {
        const auto granted = Post("/__offers/" + uid_, {{"currencyId", currency}, {"amount", amount}});
        EXPECT_EQ(lastStatus_, 200);
        return granted["offer"]["transactionId"];
    }

    std::string uid_, token_;
};

// Each kind of claim, sent twice: the second answer equals the first and the balance moved once.
TEST_F(ClaimsTest, EveryClaimSentTwiceCreditsOnce)
{
    struct Row {
        const char* name;
        std::function<json()> send;
    };
    // Six doubles complete the jackpot; the last game's id carries the post-roll ad claims.
    Post("/__dice", {{"dice", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}}});
    json lastStart;
    for (int i = 0; i < 6; ++i) {
        lastStart = StartGame();
        EndGame(lastStart);
    }
    const json endStart = StartGame();
    const std::string offer = GrantOffer("ROLLS", 12);
    const std::vector<Row> rows = {
        {"dice game end", [&] { return EndGame(endStart); }},
        {"jackpot claim", [&] { return Post("/v1/jackpot/" + uid_ + "/world_0/claim", json::object(), token_); }},
        {"double tokens ad",
         [&] { return Post("/v1/adDelivery/afterRollingDouble", {{"uid", uid_}, {"gameId", lastStart["gameId"]}}, token_); }},
        {"zindle strike ad",
         [&] { return Post("/v2/adDelivery/afterRollingHigher8", {{"uid", uid_}, {"gameId", lastStart["gameId"]}}, token_); }},
        {"offer wall", [&] { return Put("/v1/offer/claim", {{"uid", uid_}, {"transactions", {offer}}}, token_); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const json first = row.send();
        ASSERT_EQ(lastStatus_, 200) << first.dump();
        const json afterFirst = Balance();
        const json second = row.send();
        EXPECT_EQ(lastStatus_, 200);
        EXPECT_EQ(second, first);
        EXPECT_EQ(Balance(), afterFirst);
        EXPECT_EQ(second["balance"], afterFirst) << "the answer told the balance as it is";
    }
}

TEST_F(ClaimsTest, OffersAreListedUntilClaimedAndCreditedOnceWhicheverClaimNamesThem)
{
    const std::string rolls = GrantOffer("ROLLS", 5);
    const std::string tokens = GrantOffer("TOKENS", 7);
    Post("/__offers/" + uid_, {{"currencyId", "ATM_CASH"}, {"amount", 5}});
    EXPECT_EQ(lastStatus_, 400);

    const auto listed = Get("/v1/offer/getUnclaimed/" + uid_, token_);
    ASSERT_EQ(listed["offers"].size(), 2u);
    EXPECT_EQ(listed["offers"][0]["transactionId"], rolls);
    EXPECT_EQ(listed["offers"][0]["claimed"], "false");

    const json before = Balance();
    const auto claimed = Put("/v1/offer/claim", {{"uid", uid_}, {"transactions", {rolls}}}, token_);
    EXPECT_EQ(claimed["rollsReward"]["amount"], 5);
    // Another claim naming the claimed offer again credits only the new one.
    const auto both = Put("/v1/offer/claim", {{"uid", uid_}, {"transactions", {rolls, tokens}}}, token_);
    EXPECT_EQ(both["rollsReward"]["amount"], 0);
    const json after = Balance();
    EXPECT_EQ(after["rolls"], before["rolls"].get<int>() + 5);
    EXPECT_EQ(after["tokens"], before["tokens"].get<int>() + 7);
    EXPECT_TRUE(Get("/v1/offer/getUnclaimed/" + uid_, token_)["offers"].empty());
}

TEST_F(ClaimsTest, ASuperCrownIsWornDownByTheReportedHitsAndComesBack)
{
    const auto data = Get("/v6/gamedata/" + uid_, token_);
    EXPECT_EQ(data["tournamentData"]["superCrown"]["remainingLifePoints"], 10);

    // At most three hits of a roll count.
    auto end = EndGame(StartGame(), 7);
    EXPECT_EQ(end["tournament"]["crownsHitWon"], 3);
    EXPECT_EQ(end["tournament"]["superCrown"]["remainingLifePoints"], 7);
    EndGame(StartGame(), 3);
    EndGame(StartGame(), 3);
    end = EndGame(StartGame(), 2);
    EXPECT_EQ(end["tournament"]["crownsHitWon"], 1 + 5) << "the last point and the prize";
    EXPECT_TRUE(end["tournament"]["wasCrownDestroyed"]);
    EXPECT_EQ(end["tournament"]["superCrown"]["remainingRollsUntilSpawn"], 3);

    // Off the board for three rolls: hits count for nothing, then a full crown stands again.
    for (int i = 0; i < 3; ++i) {
        end = EndGame(StartGame(), 2);
        EXPECT_EQ(end["tournament"]["crownsHitWon"], 0);
    }
    EXPECT_EQ(end["tournament"]["superCrown"]["remainingRollsUntilSpawn"], 0);
    EXPECT_EQ(end["tournament"]["superCrown"]["remainingLifePoints"], 10);
    EXPECT_EQ(Get("/v1/tournament/common/" + uid_, token_)["tournamentData"]["superCrown"]["remainingLifePoints"], 10);
}

} // namespace
