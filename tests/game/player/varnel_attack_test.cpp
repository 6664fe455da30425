/*
 * Exercises the attack minigame, the loading of its target and revenge against an earlier
 * attacker. StartSession gives the player a current attack, UpdateATMAttackMinigame sends a throw,
 * and the answer is processed in Settle. Two tests use the gap between sending and Settle to leave
 * or replace the attack, which shows how late answers are handled. The throw table checks the
 * analytics events derived from an answer, and the remaining tests cover mapping the target's data
 * and the revenge timing.
 */
#include <gtest/gtest.h>

#include "engine/core/device_clock.h"
#include "tests/game/player/economy_fixture.h"

using nlohmann::json;

namespace {

class VarnelAttack : public testsupport::EconomyFixture {
protected:
    // Name and picture sit inside "profile" while the cash is at the top level; the player
    // flattens them into name, iconUrl and cash.
    static json Varnel(const std::string& uid) {
        return {{"uid", uid},
                {"atmCash", 4200},
                {"profile", {{"firstName", "Mara"}, {"profileImageUrl", "https://img.test/m.png"}}}};
    }
    // Sets nothing but the id, so the new record has no state until a throw is answered. The
    // late-answer test depends on that. A failed ASSERT here ends only this helper, not the
    // calling test.
    void StartSession(const std::string& id) {
        ATMAttackMinigameSessionData session;
        session.attackMinigameId = id;
        ASSERT_TRUE(player->StartAttackMinigameSession(session));
    }
};

// One server answer and the events it must produce. The throw number is not sent; it follows from
// the throws left out of five, so 4 left means throw 1 and 0 left means throw 5.
struct ThrowCase {
    const char* name;
    int diceThrowsLeft;
    bool machineHit;
    bool alarm;
    json rewards;
    // Result, Throw, Reward Amount of each "Attack Throw", in order.
    std::vector<std::tuple<std::string, int, int>> expected;
};

class AttackThrow : public VarnelAttack, public ::testing::WithParamInterface<ThrowCase> {};

// One answer can yield several events. Comparing the whole vector checks their number and order as
// well as their content.
TEST_P(AttackThrow, TracksOneEventPerOutcomeInOrder) {
    const auto& c = GetParam();
    // The world entered here determines the "Source" of the events, "Zindle Shores", so it must be
    // set before the throw.
    player->EnterWorld("world_1");
    StartSession("atk-1");
    auto done = Count(player->OnUpdateATMAttackMinigameComplete);
    Answer("/minigame/attack/atk-1", {{"code", 200},
                                      {"attackMinigameId", "atk-1"},
                                      {"state",
                                       {{"diceThrowsLeft", c.diceThrowsLeft},
                                        {"atmMachineHit", c.machineHit},
                                        {"alarmTriggered", c.alarm}}},
                                      {"rewardList", c.rewards},
                                      {"balance", BalanceJson(7, 0, 300)}});
    player->UpdateATMAttackMinigame(c.machineHit);
    Settle();
    EXPECT_EQ(LastBody("/minigame/attack/atk-1"), (json{{"targetHit", c.machineHit}}));
    std::vector<std::tuple<std::string, int, int>> tracked;
    for (const auto& event : Tracked("Attack Throw")) {
        EXPECT_EQ(std::get<std::string>(*event.Find("Source")), "Zindle Shores");
        // std::get throws if the property holds another type, so this also fixes Result as a
        // string and both numbers as 64-bit integers.
        tracked.emplace_back(std::get<std::string>(*event.Find("Result")),
                             static_cast<int>(std::get<int64_t>(*event.Find("Throw"))),
                             static_cast<int>(std::get<int64_t>(*event.Find("Reward Amount"))));
    }
    EXPECT_EQ(tracked, c.expected);
    EXPECT_EQ(*done, 1);
    EXPECT_EQ(player->playerData.balance.atmCash, 300);
    ASSERT_TRUE(player->atmAttackMinigameSessionUpdateData);
    EXPECT_EQ(player->atmAttackMinigameSessionUpdateData->state->diceThrowsLeft, c.diceThrowsLeft);
    // The reward list is stored in full, including currencies that produce no event.
    EXPECT_EQ(player->atmAttackMinigameSessionUpdateData->rewardList.size(), c.rewards.size());
}

json Rewards(std::initializer_list<std::pair<const char*, int>> rewards) {
    // Starts as an array because a default json value is null, and an empty reward list has to be
    // sent as [].
    json list = json::array();
    for (auto [code, amount] : rewards) list.push_back({{"currencyCode", code}, {"amount", amount}});
    return list;
}

// In "alarmAndMiss" the alarm is reported before the miss, both as throw 5 with amount 0. In the
// energy case 2 throws are left, giving throw 3; TOKENS produces no event, and the other two
// follow the order of the reward list.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackThrow,
    ::testing::Values(
        ThrowCase{
            "firstThrowWinsCash", 4, true, false, Rewards({{"ATM_CASH", 150}}), {{"ATM Cash Won", 1, 150}}},
        ThrowCase{"alarmAndMiss", 0, false, true, Rewards({}), {{"Alarm Triggered", 5, 0}, {"Miss", 5, 0}}},
        ThrowCase{"energyAndCashSkippingOtherCurrencies",
                  2,
                  true,
                  false,
                  Rewards({{"ATM_ENERGY", 1}, {"TOKENS", 5}, {"ATM_CASH", 300}}),
                  {{"ATM Energy Won", 3, 1}, {"ATM Cash Won", 3, 300}}},
        ThrowCase{"plainMiss", 3, false, false, Rewards({}), {{"Miss", 2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VarnelAttack, AThrowAnsweredAfterTheAttackWasLeftIsIgnored) {
    StartSession("atk-1");
    auto done = Count(player->OnUpdateATMAttackMinigameComplete);
    Answer("/minigame/attack/atk-1",
           {{"code", 200}, {"attackMinigameId", "atk-1"}, {"state", {{"atmMachineHit", false}}}, {"balance", BalanceJson(1)}});
    player->UpdateATMAttackMinigame(true);
    // Leaving before Settle means the answer arrives with no current attack. The throw then has no
    // effect on the minigame: no record, no completion event, no tracking. Only the balance is
    // applied, since it holds regardless of the attack.
    player->ExitATMAttackMinigame();
    Settle();
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData);
    EXPECT_EQ(*done, 0);
    EXPECT_TRUE(Tracked("Attack Throw").empty());
    EXPECT_EQ(player->playerData.balance.rolls, 1) << "the server's balance is still taken";
}

// Here a session does exist when the answer arrives, so checking for one is not enough: the
// answer's id atk-1 has to be compared with the current atk-2. Otherwise the new attack would
// start with 0 throws left and status ENDED.
TEST_F(VarnelAttack, AThrowAnsweredAfterAnotherAttackStartedLeavesThatOneAlone) {
    StartSession("atk-1");
    Answer("/minigame/attack/atk-1",
           {{"code", 200}, {"attackMinigameId", "atk-1"}, {"state", {{"diceThrowsLeft", 0}, {"status", "ENDED"}}}});
    player->UpdateATMAttackMinigame(true);
    player->ExitATMAttackMinigame();
    StartSession("atk-2");
    Settle();
    ASSERT_TRUE(player->atmAttackMinigameSessionUpdateData);
    EXPECT_EQ(player->atmAttackMinigameSessionUpdateData->attackMinigameId, "atk-2");
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData->state);
}

TEST_F(VarnelAttack, VarnelIsTakenFromTheProfile) {
    auto done = Count(player->OnRetrieveVarnelComplete);
    Answer("/uservarnel/p-1", {{"code", 200}, {"uid", "p-1"}, {"varnel", Varnel("v-1")}});
    player->GetVarnel();
    Settle();
    EXPECT_EQ(*done, 1);
    EXPECT_EQ(player->varnelData->uid, "v-1");
    EXPECT_EQ(player->varnelData->name, "Mara");
    EXPECT_EQ(player->varnelData->iconUrl, "https://img.test/m.png");
    EXPECT_EQ(player->varnelData->cash, 4200);
}

TEST_F(VarnelAttack, RevengeBecomesAvailableAtTheSecondTheServerTimeReachesIt) {
    const int64_t at = 1700000000;
    EXPECT_FALSE(player->IsRevengeAvailable()) << "no report yet";
    // Loads two reports, first without a revenge time and then with one. A single attack
    // afterwards shows that the second report replaces the first instead of adding to it.
    for (int64_t next : {int64_t{0}, at}) {
        Answer("/revenge/p-1",
               {{"code", 200}, {"nextRevengeTime", next}, {"revengeItems", json::array({{{"uid", "a-1"}}})}});
        player->GetAttacksList();
        Settle();
    }
    EXPECT_EQ(player->atmAttackReportData->attacks.size(), 1u);
    // The limit is inclusive: unavailable one second before, available at the exact second.
    engine::DeviceClock::Set((at - 1) * 1000);
    EXPECT_FALSE(player->IsRevengeAvailable());
    engine::DeviceClock::Set(at * 1000);
    EXPECT_TRUE(player->IsRevengeAvailable());
    // The clock is far past 0, so a plain "now has reached it" comparison would allow revenge;
    // zero needs its own check.
    player->atmAttackReportData->nextRevengeTime = 0;
    EXPECT_FALSE(player->IsRevengeAvailable()) << "0 means none";
    // The clock is set through a static call and would otherwise stay fixed for later tests.
    engine::DeviceClock::UseSystemClock();
}

// OnRevengeStartComplete reports that the answer was handled, not that an attack began. A listener
// has to look at the session record to tell the two apart.
TEST_F(VarnelAttack, RevengeStartsTheAttackOnTheTargetAndWithoutASessionLeavesNothingBehind) {
    auto done = Count(player->OnRevengeStartComplete);
    Answer("/revenge",
           {{"code", 200},
            {"varnel", Varnel("a-1")},
            {"attackMinigameSession", {{"attackMinigameId", "atk-2"}, {"state", {{"diceThrowsLeft", 5}}}}}});
    player->StartRevenge("a-1");
    Settle();
    EXPECT_EQ(LastBody("/revenge"), (json{{"uid", "p-1"}, {"revengeUserUid", "a-1"}}));
    EXPECT_EQ(player->varnelData->uid, "a-1");
    EXPECT_EQ(player->atmAttackMinigameSessionUpdateData->attackMinigameId, "atk-2");

    // The second answer brings a new target but no usable session. The target is kept at a-1,
    // while the atk-2 record from the first revenge is removed, so it cannot be mistaken for a
    // fresh attack.
    Answer("/revenge",
           {{"code", 200}, {"varnel", Varnel("a-2")}, {"attackMinigameSession", {{"attackMinigameId", ""}}}});
    player->StartRevenge("a-2");
    Settle();
    EXPECT_EQ(*done, 2) << "raised also when no session could start";
    EXPECT_EQ(player->varnelData->uid, "a-1") << "the failed target did not become the Varnel";
    EXPECT_FALSE(player->atmAttackMinigameSessionUpdateData) << "no session record is left to start an attack";
}

}  // namespace
