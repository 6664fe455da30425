// The stand-in backend's prize economy and competitions: each claim, order, refund and session end
// takes effect once however often it is sent.
#include "backend_fixture.h"
#include "game_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using backendtest::BackendTest;
using nlohmann::json;

// Signs in one player for tests that set up a state through the /__ paths, act through the /v1
// paths with the player's token, and then read the stored record back. Most steps are sent twice,
// and the proof is that the answers are equal and the balance or the number of orders moved once.
class Economy : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        std::tie(uid_, token_) = SignIn();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty token and fails later for a misleading reason.
        ASSERT_FALSE(token_.empty());
    }
    // Writes amounts straight into the player's record without a claim, so that a test starts from
    // known numbers.
    void SetBalance(const json& balance) { Post("/__players/" + uid_, {{"balance", balance}}); }
    json Balance() { return Get("/__players/" + uid_)["balance"]; }
    json Call(const std::string& path, const json& body) { return Post(path, body, token_); }
    // Whole seconds of this process's own clock, for comparison with the dates in answers. Time
    // passes between a request and the check, so the tests compare with bounds and not for
    // equality.
    static std::int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::string uid_;
    std::string token_;
};

TEST_F(Economy, GiftCardsNeedAValidCardAndEachOrderStepTakesEffectOnce)
{
    SetBalance({{"tokens", 3000}});
    // This same body is sent three times: refused without a card, accepted with one, then answered
    // again. The refusal is not kept as the answer to later sends.
    const json redeem = {{"uid", uid_}, {"email", "gift@example.test"}, {"rewardId", "gc-coffee-5"}};
    Call("/v1/reward/order", redeem);
    EXPECT_EQ(lastStatus_, 409) << "no complete membership card yet";

    Post("/__players/" + uid_ + "/card", {{"cardHolderStatus", 2}, {"collectedPiecesSet", {1, 2, 3, 4, 5, 6}}});
    // Asks for far more than is allowed, 999999 seconds, and gets at most 82800, which is 23 times
    // 3600. The bound calls Now() again after the reply, so a second that ticks over in between
    // can't break it.
    const auto rollback = Call("/v1/card/rollback", {{"uid", uid_}, {"expirationDate", Now() + 999999}});
    EXPECT_LE(rollback["dto"]["expirationDate"].get<std::int64_t>(), Now() + 82800) << "at most 23 hours";

    const auto first = Call("/v1/reward/order", redeem);
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(first["order"]["status"], 0);
    // The card costs 500 of the 3000 tokens, taken when the order is placed. A second charge for
    // the re-sent order would leave 2000.
    EXPECT_EQ(first["balance"]["tokens"], 2500);
    const auto again = Call("/v1/reward/order", redeem);
    EXPECT_EQ(again, first) << "a re-sent redemption gets the first answer";
    EXPECT_EQ(Balance()["tokens"], 2500);

    const auto ref = first["order"]["externalRefId"].get<std::string>();
    const auto history = Get("/v1/reward/order/" + uid_, token_);
    ASSERT_EQ(history["orders"].size(), 1u);
    // The order was placed with status 0, and this read of the history already shows it as 1 with
    // its credentials. In the ManualDelivery fixture the same read leaves it at 0.
    EXPECT_EQ(history["orders"][0]["status"], 1) << "delivered";
    EXPECT_TRUE(history["orders"][0]["credentials"].contains("PIN"));

    const auto claimed = Call("/v1/reward/order/claim", {{"uid", uid_}, {"externalRefId", ref}});
    EXPECT_EQ(claimed["order"]["status"], 2);
    EXPECT_EQ(claimed["order"]["credentials"], history["orders"][0]["credentials"]) << "the claim hands over the card";
    EXPECT_EQ(Call("/v1/reward/order/claim", {{"uid", uid_}, {"externalRefId", ref}}), claimed);
    Call("/v1/reward/order/refund", {{"uid", uid_}, {"externalRefId", ref}});
    EXPECT_EQ(lastStatus_, 409) << "only a failed order is refunded";

    // Forces the order into the failed state through the development path, because the claimed
    // order was just refused a refund. The refund then moves it to status 5 and returns the 500
    // tokens; paying twice would give 3500.
    Post("/__players/" + uid_ + "/orders", {{"externalRefId", ref}, {"status", 6}});
    const auto refunded = Call("/v1/reward/order/refund", {{"uid", uid_}, {"externalRefId", ref}});
    EXPECT_EQ(refunded["order"]["status"], 5);
    EXPECT_EQ(Call("/v1/reward/order/refund", {{"uid", uid_}, {"externalRefId", ref}}), refunded);
    EXPECT_EQ(Balance()["tokens"], 3000) << "refunded once";
}

TEST_F(Economy, CashOutPaysByPayPalOnceAndAFailedPayoutIsRetriedOncePerFailure)
{
    // The energy meter is full at 3 of 3 for the cash-out. The next line fixes the prize type, so
    // the test can rely on a share of the cash being paid.
    SetBalance({{"atmCash", 1000}, {"atmEnergy", 3}, {"atmEnergyMax", 3}});
    Post("/__cashout_prize", {{"type", "ATM_CASH_PCT"}});
    const auto collected = Call("/v1/cashout", {{"uid", uid_}});
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(collected["reward"]["type"], "ATM_CASH_PCT");
    EXPECT_EQ(collected["atmCashBeforeCashOut"], 1000);
    EXPECT_EQ(Call("/v1/cashout", {{"uid", uid_}}), collected) << "a re-sent collect";
    const int paid = collected["reward"]["amount"];
    EXPECT_EQ(Balance()["atmCash"], 1000 - paid);

    const json redeem = {{"uid", uid_}, {"miniGameId", collected["miniGameId"]}, {"email", "pay@example.test"}};
    Call("/v1/cashout/redemption", redeem);
    Call("/v1/cashout/redemption", redeem);
    // Before the redemption this same request was a re-send and got the first answer. Once the
    // prize is redeemed it counts as a new cash-out and is refused.
    Call("/v1/cashout", {{"uid", uid_}});
    EXPECT_EQ(lastStatus_, 409) << "the ATM is empty once its cash-out is redeemed";
    auto history = Get("/v1/reward/order/" + uid_, token_);
    ASSERT_EQ(history["cashOrders"].size(), 1u);
    EXPECT_EQ(history["cashOrders"][0]["amount"], paid);
    EXPECT_EQ(history["cashOrders"][0]["status"], "REDEEMED");
    EXPECT_EQ(Get("/v1/cashout/winnersTop/", token_)["winners"][0]["winAmount"], paid);

    // A cash order is named by the player and its createdAt, taken from the history, where a gift
    // card order is named by its externalRefId.
    const json key = {{"uid", uid_}, {"createdAt", history["cashOrders"][0]["createdAt"]}};
    Call("/v1/cashout/claim", key);
    Call("/v1/cashout/claim", key);
    EXPECT_EQ(lastStatus_, 200);
    EXPECT_EQ(Get("/__players/" + uid_ + "/orders")["cashOrders"][0]["status"], "CLAIMED");
    // Each round fails the order anew and then sends the retry twice. The second round shows that
    // a retry already answered for an earlier failure doesn't block the retry of a later one.
    for (int failure = 0; failure < 2; ++failure) {
        Post("/__players/" + uid_ + "/orders", {{"createdAt", key["createdAt"]}, {"status", "FAILED"}});
        Call("/v1/cashout/retry", key);
        EXPECT_EQ(lastStatus_, 200);
        Call("/v1/cashout/retry", key);
        EXPECT_EQ(lastStatus_, 200) << "the re-send of a retry";
        EXPECT_EQ(Get("/__players/" + uid_ + "/orders")["cashOrders"][0]["status"], "REQUESTED");
    }
}

// One prize type with what a balance of 1000 ATM cash and no tokens or rolls should hold after it
// is collected, before any redemption.
struct CashoutPrizeCase {
    const char* type;
    int tokens;  // paid at once
    int rolls;
    // A negative value means that the remainder depends on the amount in the answer and is worked
    // out in the test as 1000 less that amount.
    int atmCashLeft;
    // True where redeeming without an email must be refused; the test then also looks for the
    // address on the player's record.
    bool needsAddress;
};

TEST_F(Economy, EachCashoutPrizeIsPaidOnceAndItsAddressStaysOnThePlayersRecord)
{
    const CashoutPrizeCase cases[] = {{"TOKENS", 25000, 0, 1000, false},
                                      {"ROLLS", 0, 25, 1000, false},
                                      {"GIFT_CARD", 0, 0, 1000, true},
                                      {"ATM_CASH_PCT", 0, 0, -1, true},
                                      {"ATM_JACKPOT", 0, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Starts each case from the same amounts, so the prize of the case before can't be counted
        // in this one, and fills the energy that the last cash-out used up.
        SetBalance({{"atmCash", 1000}, {"atmEnergy", 3}, {"atmEnergyMax", 3}, {"tokens", 0}, {"rolls", 0}});
        Post("/__cashout_prize", {{"type", c.type}});
        const auto collected = Call("/v1/cashout", {{"uid", uid_}});
        ASSERT_EQ(lastStatus_, 200);
        EXPECT_EQ(collected["reward"]["type"], c.type);
        const auto balance = Balance();
        EXPECT_EQ(balance["tokens"], c.tokens);
        EXPECT_GE(balance["rolls"].get<int>(), c.rolls);
        EXPECT_EQ(balance["atmEnergy"], 0);
        if (c.atmCashLeft >= 0) {
            EXPECT_EQ(balance["atmCash"], c.atmCashLeft);
        } else {
            EXPECT_EQ(balance["atmCash"], 1000 - collected["reward"]["amount"].get<int>());
        }
        // The address contains the prize type, so the check of the record can't pass on an address
        // that an earlier case left there.
        const std::string address = std::string("win-") + c.type + "@example.test";
        json redeem = {{"uid", uid_}, {"miniGameId", collected["miniGameId"]}};
        if (c.needsAddress) {
            // Sent without an email first. The refusal doesn't use up the prize, since the same
            // miniGameId is redeemed with an address a few lines below.
            Call("/v1/cashout/redemption", redeem);
            EXPECT_EQ(lastStatus_, 400) << "a prize paid to an address needs one";
        }
        redeem["email"] = address;
        const auto first = Call("/v1/cashout/redemption", redeem);
        EXPECT_EQ(Call("/v1/cashout/redemption", redeem), first);
        if (c.needsAddress) {
            // Tests for the prefix: rfind with position 0 can match just at the start.
            // ATM_CASH_PCT and ATM_JACKPOT are looked up under paypalInfo, GIFT_CARD under
            // playerRedeemEmail.
            const bool paypal = std::string(c.type).rfind("ATM_", 0) == 0;
            EXPECT_EQ(Get("/__players/" + uid_)["redeemAddress"][paypal ? "paypalInfo" : "playerRedeemEmail"], address);
        }
    }
    // Counted after the loop, over all five prizes: the two ATM_ types made one order each, and
    // tokens, rolls and the gift card made none here.
    const auto orders = Get("/v1/reward/order/" + uid_, token_)["cashOrders"];
    EXPECT_EQ(orders.size(), 2u) << "one PayPal order per cash prize, however often redeemed";
}

TEST_F(Economy, TheFreeDailyRollsGiveThreeBoxesADayOrStopAtADismissal)
{
    const char* reasons[] = {"WATCH_FIRST_ADD", "WATCH_SECOND_ADD", "WATCH_THIRD_ADD"};
    // The state after each box, which is the reason given for the next one: the list is the one
    // above shifted by a step, ending in ON_COOLDOWN.
    const char* after[] = {"WATCH_SECOND_ADD", "WATCH_THIRD_ADD", "ON_COOLDOWN"};
    for (int box = 0; box < 3; ++box) {
        const auto granted = Call("/v1/freedailyrolls/public/update", {{"uid", uid_}});
        // The body never changes, yet each of the three calls opens the next box. A repeat here is
        // a new request and not a re-send.
        ASSERT_EQ(lastStatus_, 200);
        EXPECT_EQ(granted["reward"]["reason"], reasons[box]);
        EXPECT_EQ(granted["reward"]["amount"], 10);
        EXPECT_EQ(granted["freeDailyRolls"]["freeDailyRollsState"], after[box]);
        EXPECT_EQ(granted["freeDailyRolls"]["streakDays"], 1) << "one day however many boxes";
    }
    const int rolls = Balance()["rolls"];
    Call("/v1/freedailyrolls/public/update", {{"uid", uid_}});
    EXPECT_EQ(lastStatus_, 409) << "the fourth box of a day";
    Call("/v1/freedailyrolls/public/dismiss", {{"uid", uid_}});
    EXPECT_EQ(lastStatus_, 409);
    EXPECT_EQ(Balance()["rolls"], rolls);

    // Another player declines after the first box.
    const auto [uid, token] = SignIn();
    Post("/v1/freedailyrolls/public/update", {{"uid", uid}}, token);
    // Posted with the second player's own token, as Call would send the first player's. One box
    // and a dismissal lead to the same ON_COOLDOWN state as three boxes.
    const auto dismissed = Post("/v1/freedailyrolls/public/dismiss", {{"uid", uid}}, token);
    EXPECT_EQ(dismissed["freeDailyRolls"]["freeDailyRollsState"], "ON_COOLDOWN");
}

// Calls ConvertAlarms directly, without a server. It changes both arguments: the balance takes the
// alarms and energy, and an award that finds no room gets a new type in the list.
TEST(Alarms, AlarmsBeyondTheBalancesRoomBecomeEnergy)
{
    backend::BalanceRow balance;
    balance.atmAlarm = 2;
    balance.atmEnergy = 0;
    balance.atmEnergyMax = 3;
    json awarded = json::array({{{"type", "ATM_ALARMS"}, {"amount", 1}},
                                {{"type", "TOKENS"}, {"amount", 10}},
                                {{"type", "ATM_ALARMS"}, {"amount", 2}},
                                {{"type", "ATM_ALARMS"}, {"amount", 5}}});
    backend::ConvertAlarms(awarded, balance);
    // The first award brings the alarms from 2 to 3, which fills them. The later awards of 2 and 5
    // find no room and go to energy, where 7 would exceed the maximum of 3; the tokens in between
    // are left alone.
    EXPECT_EQ(balance.atmAlarm, 3);
    EXPECT_EQ(balance.atmEnergy, 3) << "at most the meter's maximum";
    EXPECT_EQ(awarded[0]["type"], "ATM_ALARMS");
    EXPECT_EQ(awarded[1]["type"], "TOKENS");
    EXPECT_EQ(awarded[2]["type"], "ATM_ENERGY_FROM_ALARM");
    EXPECT_EQ(awarded[3]["type"], "ATM_ENERGY_FROM_ALARM");
}

TEST_F(Economy, ATourneySessionIsJoinedPlayedEndedAndPaidOnce)
{
    const auto templates = Get("/v1/tourney/templates/" + uid_, token_)["templates"];
    ASSERT_EQ(templates.size(), 3u);
    const json join = {{"uid", uid_}, {"tourneyId", "tourney-free"}, {"freeEntry", true}};
    const auto joined = Call("/v1/tourney/join", join);
    ASSERT_EQ(joined["code"], 200);
    const auto eventId = joined["userSession"]["instanceId"].get<std::string>();
    EXPECT_EQ(Call("/v1/tourney/join", join), joined) << "a re-sent join gets the first answer";
    // A different template, so this isn't a re-send of the join above. It is refused because the
    // first session is still open.
    Call("/v1/tourney/join", {{"uid", uid_}, {"tourneyId", "tourney-rolls"}, {"freeEntry", false}});
    EXPECT_EQ(lastStatus_, 409) << "one session at a time";

    const auto updated = Call("/v1/tourney/session/update", {{"uid", uid_}, {"tourneySessionId", eventId}, {"crownHits", 9}});
    EXPECT_EQ(updated["userSession"]["crownsWonHit"], 3) << "at most three hits count";
    // A lower bound, because a throw can also win crowns for a double on top of the 3 for hits.
    EXPECT_GE(updated["userSession"]["score"].get<int>(), 3);
    const json end = {{"uid", uid_}, {"tourneySessionId", eventId}};
    const auto ended = Call("/v1/tourney/session/end", end);
    EXPECT_EQ(ended["userSession"]["sessionState"], "COMPLETE");
    EXPECT_EQ(Call("/v1/tourney/session/end", end), ended);
    // Unlike the end report, a throw sent after the end gets no earlier answer but a conflict, so
    // the score stays final.
    Call("/v1/tourney/session/update", {{"uid", uid_}, {"tourneySessionId", eventId}, {"crownHits", 1}});
    EXPECT_EQ(lastStatus_, 409);

    const auto history = Get("/v1/tourney/" + uid_, token_)["userHistory"];
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["state"], "COMPLETE");
    const int rolls = history[0]["prize"]["amount"];
    EXPECT_GT(rolls, 0) << "the free tourney pays every place";
    const auto board = Get("/v1/tourney/" + uid_ + "/leaderboard/" + eventId, token_);
    EXPECT_EQ(board["leaderboard"].size(), 4u);
    EXPECT_EQ(board["currentUser"]["rank"], history[0]["rank"]);

    // Taken after the session has ended, so the difference below is the prize alone and the end
    // itself is not mistaken for the payment.
    const int before = Balance()["rolls"];
    const json claim = {{"uid", uid_}, {"tourneySessionId", eventId}, {"email", ""}};
    const auto paid = Call("/v1/tourney/claim", claim);
    EXPECT_EQ(paid["balance"]["rolls"], before + rolls);
    EXPECT_EQ(Call("/v1/tourney/claim", claim), paid);
    EXPECT_EQ(Balance()["rolls"], before + rolls) << "credited once";
    EXPECT_EQ(Get("/v1/tourney/" + uid_, token_)["userHistory"][0]["rewardCollected"], true);
}

TEST_F(Economy, AnUnplayedEntryIsRefundedOnceAndATemplateTakenOffAnswers114)
{
    const auto joined = Call("/v1/tourney/join", {{"uid", uid_}, {"tourneyId", "tourney-rolls"}, {"freeEntry", false}});
    const auto eventId = joined["userSession"]["instanceId"].get<std::string>();
    // The entry costs 10 of the 50 rolls the player starts with. The refund brings back 50, and a
    // second payment would show as 60.
    EXPECT_EQ(joined["balance"]["rolls"], 40);
    // Ends the session with no throw reported, which is what makes the entry refundable instead of
    // complete.
    Call("/v1/tourney/session/end", {{"uid", uid_}, {"tourneySessionId", eventId}});
    EXPECT_EQ(Get("/v1/tourney/" + uid_, token_)["userHistory"][0]["playerSessionState"], "REFUNDABLE");
    const json refund = {{"uid", uid_}, {"tourneySessionId", eventId}};
    EXPECT_EQ(Call("/v1/tourney/session/refund", refund)["balance"]["rolls"], 50);
    EXPECT_EQ(Call("/v1/tourney/session/refund", refund)["balance"]["rolls"], 50);
    EXPECT_EQ(Balance()["rolls"], 50);

    Post("/__tourneys/tourney-cash", {{"active", false}});
    const auto notActive = Call("/v1/tourney/join", {{"uid", uid_}, {"tourneyId", "tourney-cash"}, {"freeEntry", false}});
    EXPECT_EQ(lastStatus_, 200);
    // A template that is switched off is told by the code in the body while the HTTP status stays
    // 200, so checking the status alone would take this for a successful join.
    EXPECT_EQ(notActive["code"], 114);
    EXPECT_EQ(Get("/v1/tourney/templates/" + uid_, token_)["templates"].size(), 2u);
    EXPECT_EQ(Balance()["rolls"], 50);
}

TEST_F(Economy, ACrownPeriodEndsWithAPrizeThatIsClaimedOnce)
{
    Post("/__players/" + uid_ + "/crowns", {{"crowns", 40}});
    auto data = Get("/v1/tournament/common/" + uid_, token_)["tournamentData"];
    EXPECT_EQ(data["basicTournamentStatus"]["enrolled"], true);
    EXPECT_EQ(data["basicTournamentStatus"]["userLeaderboardRank"], 1);
    EXPECT_EQ(data["royaleTournamentStatus"]["eligible"], true);
    EXPECT_EQ(data["royaleTournamentStatus"]["enrolled"], false);

    // Closes the running period at once, without moving the clock. The 40 crowns then belong to
    // the previous period and the new one starts at 0.
    Post("/__tournaments/end", json::object());
    data = Get("/v1/tournament/common/" + uid_, token_)["tournamentData"];
    EXPECT_EQ(data["basicTournamentStatus"]["reset"], true);
    EXPECT_EQ(data["basicTournamentStatus"]["crownsTotal"], 0) << "a new period";
    // The order of reads matters: reset is still true in the read before this one, and the answer
    // that lists the unclaimed rewards already has it false.
    const auto unclaimed = Get("/v1/tournament/common/unclaimed/" + uid_, token_);
    ASSERT_EQ(unclaimed["basicRewards"].size(), 1u);
    EXPECT_EQ(unclaimed["basicRewards"][0]["currencyCode"], "ATM_CASH");
    EXPECT_EQ(unclaimed["royaleRewards"].size(), 0u);
    EXPECT_EQ(unclaimed["tournamentData"]["basicTournamentStatus"]["reset"], false) << "seen";
    EXPECT_EQ(Get("/v1/tournament/basic/leaderboard/previous", token_)["currentUserRank"], 1);
    EXPECT_EQ(Get("/v1/tournament/basic/winners", token_)["winners"].size(), 1u);

    Call("/v1/tournament/basic/claim", {{"uid", uid_}, {"email", ""}});
    EXPECT_EQ(lastStatus_, 400) << "cash needs a PayPal address";
    const json claim = {{"uid", uid_}, {"email", "pay@example.test"}};
    const auto paid = Call("/v1/tournament/basic/claim", claim);
    EXPECT_EQ(paid["orderCash"]["amount"], 10000);
    EXPECT_EQ(Call("/v1/tournament/basic/claim", claim), paid);
    // One order after one refused and two accepted claims: the refusal left the prize open, and
    // the re-send made no second order.
    EXPECT_EQ(Get("/__players/" + uid_ + "/orders")["cashOrders"].size(), 1u);
    EXPECT_EQ(Get("/v1/tournament/common/unclaimed/" + uid_, token_)["basicRewards"].size(), 0u);
}

TEST_F(Economy, ARevengeOnAnAttackerTakesHalfItsCashAfterTheShieldFalls)
{
    SetBalance({{"atmCash", 500}, {"atmEnergyMax", 3}});
    EXPECT_EQ(Get("/v1/uservarnel/" + uid_, token_)["varnel"]["uid"], "rival-mara") << "the richest rival";
    Post("/__players/" + uid_ + "/attacks", {{"attackerUid", "rival-otto"}, {"stolenAtmCash", 200}});
    const auto attacks = Get("/v1/revenge/" + uid_, token_);
    ASSERT_EQ(attacks["revengeItems"].size(), 1u);
    EXPECT_EQ(attacks["revengeItems"][0]["profile"]["firstName"], "Otto");
    // The time is not in the future, so the revenge below can start right away.
    EXPECT_LE(attacks["nextRevengeTime"].get<std::int64_t>(), Now());
    EXPECT_EQ(Balance()["atmCash"], 300);

    const json revenge = {{"uid", uid_}, {"revengeUserUid", "rival-otto"}};
    const auto started = Call("/v1/revenge", revenge);
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(Call("/v1/revenge", revenge), started) << "a re-sent revenge";
    const auto id = started["attackMinigameSession"]["attackMinigameId"].get<std::string>();
    // Half of the rival's cash as the revenge began, with integer division, so an odd amount is
    // rounded down. It is worked out before the throws, which change the cash.
    const int stake = started["varnel"]["atmCash"].get<int>() / 2;

    const std::string path = "/v1/minigame/attack/" + id;
    // The same body is a new throw as long as the attack is running: two hits bring down the
    // shield and lead to PHASE_2, and the third takes the cash. Just the throw that ended the
    // attack is answered again when repeated.
    auto shield = Patch(path, {{"targetHit", true}}, token_);
    EXPECT_EQ(shield["rewardList"][0]["currencyCode"], "ATM_ENERGY");
    shield = Patch(path, {{"targetHit", true}}, token_);
    EXPECT_EQ(shield["state"]["phase"], "PHASE_2");
    const auto hit = Patch(path, {{"targetHit", true}}, token_);
    EXPECT_EQ(hit["state"]["status"], "ENDED");
    EXPECT_EQ(hit["rewardList"][0]["amount"], stake);
    EXPECT_EQ(hit["balance"]["atmCash"], 300 + stake);
    EXPECT_EQ(hit["balance"]["atmEnergy"], 2);
    // The ending throw sent again gets its answer and takes nothing more.
    EXPECT_EQ(Patch(path, {{"targetHit", true}}, token_), hit);
    EXPECT_EQ(Balance()["atmCash"], 300 + stake);
    EXPECT_TRUE(Get("/v1/revenge/" + uid_, token_)["revengeItems"].empty()) << "each attack is avenged once";
}

// Repeats the Economy setup with automatic delivery switched off, so an order keeps its first
// status until a test moves it on.
class ManualDelivery : public Economy {
protected:
    void Configure(backend::ServerOptions& options) override { options.game.manualOrderDelivery = true; }
};

TEST_F(ManualDelivery, AnOrderWaitsForTheDevelopmentCallAndAnAnswerLostAfterActingTookTheTokensOnce)
{
    SetBalance({{"tokens", 3000}});
    Post("/__players/" + uid_ + "/card",
         {{"cardHolderStatus", 2}, {"collectedPiecesSet", {1, 2, 3, 4, 5, 6}}, {"expirationDate", Now() + 3600}});
    // The order is placed, then its answer is lost.
    Post("/__faults", {{"path", "/v1/reward/order"}, {"dropAfter", true}});
    httplib::Headers headers{{"Authorization", "Bearer " + token_}};
    const json redeem = {{"uid", uid_}, {"email", "ann@example.test"}, {"rewardId", "gc-books-10"}};
    // Uses the HTTP client directly, because here the missing answer is the expected result: the
    // returned value converts to false when no response arrived.
    auto lost = client_->Post("/v1/reward/order", headers, redeem.dump(), "application/json");
    EXPECT_FALSE(lost) << "no answer";
    // 3000 less the 1000 for this card. The history below finds the order, so a client that got no
    // answer can still learn its externalRefId.
    EXPECT_EQ(Balance()["tokens"], 2000) << "the server acted";

    auto history = Get("/v1/reward/order/" + uid_, token_);
    ASSERT_EQ(history["orders"].size(), 1u);
    EXPECT_EQ(history["orders"][0]["status"], 0) << "still Sending: it waits for the call";
    const auto ref = history["orders"][0]["externalRefId"].get<std::string>();

    const auto moved = Post("/__players/" + uid_ + "/orders/advance", {{"externalRefId", ref}});
    EXPECT_EQ(moved["order"]["status"], 1);
    EXPECT_TRUE(moved["order"]["credentials"].contains("Card number"));
    // Moves the order a second time to show that the call isn't a repeatable step: it goes from 0
    // to 1 once and is refused after that, while an unknown reference gets 404.
    Post("/__players/" + uid_ + "/orders/advance", {{"externalRefId", ref}});
    EXPECT_EQ(lastStatus_, 409) << "only a Sending order moves on";
    Post("/__players/" + uid_ + "/orders/advance", {{"externalRefId", "nope"}});
    EXPECT_EQ(lastStatus_, 404);
    EXPECT_EQ(Get("/v1/reward/order/" + uid_, token_)["orders"].size(), 1u);
    EXPECT_EQ(Balance()["tokens"], 2000);
}

} // namespace
