// The stand-in backend's attack game: a world roll handed to the attack, the stake at risk with each
// miss, and the cash taken from the Varnel once.
#include "backend_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using backendtest::BackendTest;
using nlohmann::json;

// One signed-in player whose rolls may be handed to an attack. A test sets the hand-off, calls
// Roll for the session's id, then calls Throw with that id until the attack has ended.
class Attacks : public BackendTest {
protected:
    void SetUp() override
    {
        // The base has to come first: it starts the server and makes the client that SignIn talks
        // through.
        BackendTest::SetUp();
        std::tie(uid_, token_) = SignIn();
        ASSERT_FALSE(token_.empty());
    }
    // Plays one whole roll, start and then end, and returns the answer to the end report, which is
    // where an attack session shows up. The report claims no hits, so the roll itself brings no
    // breakable rewards into the numbers.
    json Roll()
    {
        const auto start = Post("/v8/dicegame/start", {{"uid", uid_}, {"worldId", "world_0"}}, token_);
        const json end = {{"uid", uid_},         {"worldId", "world_0"},    {"gameId", start["gameId"]},
                          {"nextDiceGame", false}, {"rollMultiplier", 1},     {"breakablesCount", 0},
                          {"unBreakablesCount", 0}, {"crownHits", 0}};
        // Kept so that a test can send the very same report, with the same gameId, a second time.
        lastEnd_ = end;
        return Post("/v9/dicegame/end", end, token_);
    }
    json Throw(const std::string& id, bool hit) { return Patch("/v1/minigame/attack/" + id, {{"targetHit", hit}}, token_); }
    int RivalCash(const std::string& uid)
    {
        // The Varnel call names the richest rival; the others are read through a revenge list.
        const auto varnel = Get("/v1/uservarnel/" + uid_, token_)["varnel"];
        // -1 means the call named another rival, not that this one has no cash.
        return varnel["uid"] == uid ? varnel["atmCash"].get<int>() : -1;
    }

    std::string uid_;
    std::string token_;
    json lastEnd_;
};

TEST_F(Attacks, ARollHandedToTheAttackStartsOneOnTheVarnelAndOnlyThatRoll)
{
    // The hand-off is set before the roll it is meant for, and that roll uses it up: the last
    // check rolls again and finds no session.
    Post("/__handoff", {{"minigame", "ATMAttack"}});
    ASSERT_EQ(lastStatus_, 200);
    const auto end = Roll();
    ASSERT_TRUE(end.contains("attackMinigameSession")) << end.dump();
    const auto& session = end["attackMinigameSession"];
    EXPECT_FALSE(session["attackMinigameId"].get<std::string>().empty());
    EXPECT_EQ(session["state"]["phase"], "PHASE_1");
    EXPECT_EQ(session["state"]["diceThrowsLeft"], 5);
    EXPECT_EQ(session["state"]["maxCashToSteal"], 6000) << "half of the richest rival's 12000 cents";
    EXPECT_EQ(session["state"]["currentCashToSteal"], 6000);
    // This has to stand before the next Roll, which overwrites lastEnd_. The whole answer is
    // compared, so the repeated report must also return the same session id.
    EXPECT_EQ(Post("/v9/dicegame/end", lastEnd_, token_), end) << "a re-sent end report starts no second attack";
    EXPECT_FALSE(Roll().contains("attackMinigameSession"));
}

TEST_F(Attacks, ThreeHitsTakeTheWholeStakeFromTheVarnelOnce)
{
    // A known starting balance makes the final sum exact: 100 + 6000 = 6100.
    Post("/__players/" + uid_, {{"balance", {{"atmCash", 100}}}});
    Post("/__handoff", {{"minigame", "ATMAttack"}});
    const std::string id = Roll()["attackMinigameSession"]["attackMinigameId"];
    // The first hit stays in PHASE_1, the second moves on to PHASE_2 and the third ends the
    // attack, leaving 5 - 3 = 2 throws unused.
    EXPECT_EQ(Throw(id, true)["state"]["phase"], "PHASE_1");
    EXPECT_EQ(Throw(id, true)["state"]["phase"], "PHASE_2");
    const auto last = Throw(id, true);
    EXPECT_EQ(last["state"]["status"], "ENDED");
    EXPECT_EQ(last["state"]["diceThrowsLeft"], 2);
    EXPECT_EQ(last["rewardList"].back(), (json{{"reason", "ATM_ATTACK"}, {"currencyCode", "ATM_CASH"}, {"amount", 6000}}));
    EXPECT_EQ(last["balance"]["atmCash"], 6100);
    EXPECT_EQ(Get("/__players/" + uid_)["balance"]["atmCash"], 6100);
    EXPECT_EQ(RivalCash("rival-mara"), -1) << "Mara kept 6000 cents and is no longer the richest";
    // The ending throw again (its answer lost on the way): the same answer, and nothing more taken.
    EXPECT_EQ(Throw(id, true), last);
    // This is the status of the repeated throw: a throw at an ended attack is answered, not
    // refused.
    EXPECT_EQ(lastStatus_, 200);
    EXPECT_EQ(Get("/__players/" + uid_)["balance"]["atmCash"], 6100) << "an ended attack takes nothing more";
}

TEST_F(Attacks, EachMissLowersTheStakeAndTheSecondSetsOffTheAlarm)
{
    Post("/__handoff", {{"minigame", "ATMAttack"}});
    const std::string id = Roll()["attackMinigameSession"]["attackMinigameId"];
    const auto miss = Throw(id, false);
    // One miss takes a quarter off the stake: 6000 - 1500 = 4500.
    EXPECT_EQ(miss["state"]["currentCashToSteal"], 4500);
    EXPECT_FALSE(miss["state"]["atmMachineHit"]);
    const auto alarm = Throw(id, false);
    // The second miss ends the attack although only two of the five throws are used.
    EXPECT_EQ(alarm["state"]["status"], "ENDED");
    EXPECT_TRUE(alarm["state"]["alarmTriggered"]);
    EXPECT_TRUE(alarm["rewardList"].empty());
    EXPECT_EQ(RivalCash("rival-mara"), 12000) << "nothing was taken";
}

TEST_F(Attacks, AHandOffToTheCashOutFillsTheEnergyAndAnUnknownOneIsRefused)
{
    // A name the server does not take for a hand-off answers 400. The ATM hand-off below fills the
    // energy in the roll's own answer and opens no attack session.
    Post("/__handoff", {{"minigame", "DailyReward"}});
    EXPECT_EQ(lastStatus_, 400);
    Post("/__handoff", {{"minigame", "ATM"}});
    const auto end = Roll();
    EXPECT_EQ(end["balance"]["atmEnergy"], end["balance"]["atmEnergyMax"]);
    EXPECT_FALSE(end.contains("attackMinigameSession"));
}

class AttacksHandedOffAtStart : public Attacks {
protected:
    // BackendTest::SetUp calls this before it builds the server, so the hand-off is in place from
    // the start and no /__handoff call is needed.
    void Configure(backend::ServerOptions& options) override { options.game.handOff = "ATMAttack"; }
};

TEST_F(AttacksHandedOffAtStart, TheOptionHandsTheFirstRollToTheAttack)
{
    // The option counts for one roll, just as a posted hand-off does.
    EXPECT_TRUE(Roll().contains("attackMinigameSession"));
    EXPECT_FALSE(Roll().contains("attackMinigameSession"));
}

} // namespace
