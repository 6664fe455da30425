// The claims of the stand-in backend: each credits once, and a re-sent claim gets its first answer.
#include "tests/backend_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using nlohmann::json;

// Signs in one player per test and keeps the pair that later requests need: uid_ goes into paths
// and bodies, token_ goes with the calls made as that player. The HTTP status of a request is read
// from lastStatus_ straight after it, before another helper sends a request of its own.
class ClaimsTestBase : public backendtest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        std::tie(uid_, token_) = SignIn();
    }

    // Reads the stored balance through a path that takes no token, so a test can hold it against
    // the balance an answer reports.
    json Balance() { return Get("/__players/" + uid_)["balance"]; }

    json StartGame() { return Post("/v8/dicegame/start", {{"uid", uid_}, {"worldId", "world_0"}}, token_); }

    // Takes the whole answer of StartGame because the end report must name that game's gameId.
    // Passing the same start twice therefore repeats one report, while a fresh StartGame gives a
    // new one.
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
        // A non-fatal check, since GoogleTest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_EQ(lastStatus_, 200);
        return granted["offer"]["transactionId"];
    }

    std::string uid_, token_;
};

using ClaimsTest = ClaimsTestBase;

// Each kind of claim, sent twice: the second answer equals the first and the balance moved once.
TEST_F(ClaimsTest, EveryClaimSentTwiceCreditsOnce)
{
    // The send function builds and posts its request at each call, so calling it twice re-sends
    // the same claim. The closures capture the test's locals by reference, which works because
    // those locals outlive the rows.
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
    // Started but left open, since the first row is what ends it. The ad rows use lastStart
    // instead: its roll of 6 and 6 is a double and also totals 12, so one game fits both ad paths.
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
        // Fatal, because the comparisons below mean nothing after a refused claim. It leaves the
        // whole test, so the later rows don't run either.
        ASSERT_EQ(lastStatus_, 200) << first.dump();
        const json afterFirst = Balance();
        const json second = row.send();
        EXPECT_EQ(lastStatus_, 200);
        EXPECT_EQ(second, first);
        EXPECT_EQ(Balance(), afterFirst);
        // Together with the equality of the two answers, this shows that the first answer already
        // held the balance after its credit.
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
    // Two and not three: the refused ATM_CASH grant left no offer behind. The check is fatal
    // because the next lines index into the list.
    ASSERT_EQ(listed["offers"].size(), 2u);
    EXPECT_EQ(listed["offers"][0]["transactionId"], rolls);
    // The flag travels as the string "false", so a comparison with the boolean would fail.
    EXPECT_EQ(listed["offers"][0]["claimed"], "false");

    const json before = Balance();
    const auto claimed = Put("/v1/offer/claim", {{"uid", uid_}, {"transactions", {rolls}}}, token_);
    EXPECT_EQ(claimed["rollsReward"]["amount"], 5);
    // Another claim naming the claimed offer again credits only the new one.
    const auto both = Put("/v1/offer/claim", {{"uid", uid_}, {"transactions", {rolls, tokens}}}, token_);
    EXPECT_EQ(both["rollsReward"]["amount"], 0);
    const json after = Balance();
    // Measured across both claims: 5 rolls from the first and none from the second. If the second
    // had paid the old offer again, the difference would be 10.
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
    // The three rolls before take the crown from 10 to 7, 4 and 1, so of the 2 hits reported here
    // just one finds a life point.
    end = EndGame(StartGame(), 2);
    EXPECT_EQ(end["tournament"]["crownsHitWon"], 1 + 5) << "the last point and the prize";
    EXPECT_TRUE(end["tournament"]["wasCrownDestroyed"]);
    EXPECT_EQ(end["tournament"]["superCrown"]["remainingRollsUntilSpawn"], 3);

    // Off the board for three rolls: hits count for nothing, then a full crown stands again.
    for (int i = 0; i < 3; ++i) {
        end = EndGame(StartGame(), 2);
        EXPECT_EQ(end["tournament"]["crownsHitWon"], 0);
    }
    // The third empty roll itself brings the crown back: its answer shows 0 rolls to wait and all
    // 10 points, although its own 2 hits won nothing.
    EXPECT_EQ(end["tournament"]["superCrown"]["remainingRollsUntilSpawn"], 0);
    EXPECT_EQ(end["tournament"]["superCrown"]["remainingLifePoints"], 10);
    EXPECT_EQ(Get("/v1/tournament/common/" + uid_, token_)["tournamentData"]["superCrown"]["remainingLifePoints"], 10);
}

} // namespace

namespace {

class AdClaimsTest : public ClaimsTestBase {
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so the value is in place before that setup runs and signs
        // the player in. The counters in the tests below count down from this 3.
        adPromptRolls_ = 3;
        ClaimsTestBase::SetUp();
    }

    json Claim(const std::string& path, const json& gameId = json())
    {
        json body = {{"uid", uid_}};
        // A null id leaves the key out of the body instead of sending a null, so one helper serves
        // claims that name a game and claims that name just the player.
        if (!gameId.is_null()) {
            body["gameId"] = gameId;
        }
        return Post(path, body, token_);
    }
    json Ads() { return Get("/__ads/" + uid_); }
};

// A rolls delivery names only the player: it is of the last ended game, so one is paid per roll.
TEST_F(AdClaimsTest, ARollsDeliveryIsPaidOncePerEndedGame)
{
    Claim("/v1/adDelivery/roll");
    EXPECT_EQ(lastStatus_, 409) << "no game has ended yet";

    EndGame(StartGame());
    const int before = Balance()["rolls"];
    const json first = Claim("/v1/adDelivery/roll");
    ASSERT_EQ(lastStatus_, 200) << first.dump();
    EXPECT_EQ(first["reward"]["amount"], 10);
    // The count runs down from 3: it is 2 here, still 2 in the re-sent answer, and 1 after the
    // delivery for the next ended game.
    EXPECT_EQ(first["adCount"], 2);
    EXPECT_EQ(Claim("/v1/adDelivery/roll"), first) << "sent again, the first answer";
    EXPECT_EQ(Balance()["rolls"], before + 10);

    EndGame(StartGame());
    EXPECT_EQ(Claim("/v1/adDelivery/roll")["adCount"], 1);
    const json ads = Ads();
    // Two are counted out of four requests: the refusal before a game had ended and the re-sent
    // claim add nothing.
    EXPECT_EQ(ads["counts"]["roll"], 2);
    EXPECT_EQ(ads["adDeliveryData"]["rollsDeliveryAdCounter"], 1);
}

// A post-roll claim names a dice game of the player that has ended.
TEST_F(AdClaimsTest, APostRollClaimNamesAnEndedGameOfThePlayer)
{
    struct Row {
        const char* name;
        json gameId;
        int status;
    };
    const json started = StartGame();
    // Gives the player an ended game while the first one stays open, so the refusals below come
    // from the game a claim names and not from the player having none that ended.
    EndGame(StartGame());
    auto [otherUid, otherToken] = SignIn();
    const json othersGame = Post("/v8/dicegame/start", {{"uid", otherUid}, {"worldId", "world_0"}}, otherToken);
    for (const auto& row : std::vector<Row>{{"no game", json(), 400},
                                            {"another player's game", othersGame["gameId"], 404},
                                            {"a game not ended", started["gameId"], 409}}) {
        SCOPED_TRACE(row.name);
        Claim("/v1/adDelivery/doubleCash", row.gameId);
        EXPECT_EQ(lastStatus_, row.status);
    }
    EXPECT_TRUE(Ads()["claims"].empty());
}

// Each hub video is paid, counted, and leaves the post-roll counters alone.
TEST_F(AdClaimsTest, HubVideosAreEachPaidAndCounted)
{
    const int before = Balance()["rolls"];
    // The body is the same each time, yet every request counts as a new video and not as a
    // re-send, and no game has to end first. Three videos of 10 rolls make the 30 checked below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Claim("/v1/balance/public/watchAdRolls")["code"], 12000);
    }
    EXPECT_EQ(Balance()["rolls"], before + 30);
    const json ads = Ads();
    EXPECT_EQ(ads["counts"]["watchAdRolls"], 3);
    ASSERT_EQ(ads["claims"].size(), 3u);
    EXPECT_EQ(ads["claims"][2]["claimId"], "3");
    EXPECT_EQ(ads["adDeliveryData"]["rollsDeliveryAdCounter"], 3);
}

// With offers every third roll, the end report's counter reaches 0 on every third roll.
TEST_F(AdClaimsTest, ThePromptCounterRunsOutEveryThirdRoll)
{
    std::vector<int> counters;
    // Six games cover two rounds, so the list also shows the counter starting over at 2 after it
    // has reached 0.
    for (int i = 0; i < 6; ++i) {
        counters.push_back(EndGame(StartGame())["addPromptUserCounter"]);
    }
    EXPECT_EQ(counters, (std::vector<int>{2, 1, 0, 2, 1, 0}));
}

} // namespace
