/*
 * Checks what a roll pays by giving the session scripted dice and two reward lists, one for
 * breakables and one for unbreakables, then recording hits and reading the totals. Hits arrive
 * either through the board's callbacks or by writing the session's hit lists directly, and a hit's
 * place in its list picks the reward. Crowns and energy from alarms also depend on the end answer
 * and the current multiplier, so those tests write that player state as well. The last test
 * follows super crown events from the board to the session's listeners, the haptics and the
 * analytics. The tables reuse one session across rows, so a row has to overwrite whatever the row
 * before it left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/board_object.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/services/braze_plugin.h"
#include "game/services/haptic_manager.h"
#include "game/services/plugins_manager.h"
#include "tests/game/gameplay/throw_fixture.h"

using namespace throwtest;
using CurrencyType = GlobalEnums::CurrencyType;

namespace {

EndGameReward Reward(const char* type, int32_t amount) {
    EndGameReward reward;
    reward.type = type;
    reward.amount = amount;
    return reward;
}

class RollRewardsTest : public ThrowFixture {
protected:
    // Creates the object without a parent and wires its id and board by hand. The position given
    // here is what the tests later look for in the hit record's pos.
    BoardObject* Object(const std::string& id, engine::Vector3 position = {}) {
        auto* go = engine::GameObject::Create(id);
        go->transform()->SetLocalPosition(position);
        auto* object = go->AddComponent<BoardObject>();
        object->objectId = id;
        object->board = board;
        return object;
    }
    // Replaces the dice and both reward lists for the next read. The lists are written through
    // diceGameStartData, which must hold a value once SetServerDice returns. Callers that reuse
    // the session reset its hit lists themselves.
    void Game(std::vector<int32_t> dice, std::vector<EndGameReward> breakable, std::vector<EndGameReward> unbreakable) {
        SetServerDice(std::move(dice));
        player->diceGameStartData->breakableRewards = std::move(breakable);
        player->diceGameStartData->unBreakableRewards = std::move(unbreakable);
    }
    // Returns the name once per matching event, so the size of the result is the number of times
    // it was tracked. It reads the kit behind the registered Braze plugin, not the session.
    std::vector<std::string> Tracked(const std::string& name) const {
        std::vector<std::string> found;
        auto* braze = PluginsManager::Instance()->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze);
        for (auto& e : braze->Kit().Events())
            if (e.name == name) found.push_back(e.name);
        return found;
    }
};

}  // namespace

// Hit k takes reward k of its kind; hits past the list take nothing.
TEST_F(RollRewardsTest, RewardFollowsTheHitOrder) {
    // The pips 3 and 4 add 7 tokens to the 5 from the first crate, which makes the 12 expected
    // below.
    Game({3, 4}, {Reward("TOKENS", 5), Reward("ROLLS", 2)}, {Reward("ATM_CASH_BILL", 500)});
    int destroyed = 0;
    gameplay->OnBreakableDestroyed.Add([&] { ++destroyed; });
    BoardObject* a = Object("BREAKABLE_CRATE_0_1_0", {1, 0, 2});
    BoardObject* b = Object("BREAKABLE_CRATE_2_1_0");
    BoardObject* c = Object("BREAKABLE_CRATE_4_1_0");
    board->OnDestroyDestroyableObject(a);
    board->OnDestroyDestroyableObject(b);
    board->OnDestroyDestroyableObject(a);  // reported again: listed once
    board->OnDestroyDestroyableObject(c);
    // Four reports were made but only three events are raised: the repeated one neither notifies
    // listeners nor takes the next reward.
    EXPECT_EQ(destroyed, 3);
    ASSERT_EQ(gameplay->DestroyedDestroyableDatas().size(), 3u);
    EXPECT_EQ(gameplay->DestroyedDestroyableDatas()[0].objectId, "BREAKABLE_CRATE_0_1_0");
    EXPECT_FLOAT_EQ(gameplay->DestroyedDestroyableDatas()[0].pos.z, 2.0f);
    EXPECT_EQ(gameplay->GetBreakableRewardType("BREAKABLE_CRATE_0_1_0"), "TOKENS");
    EXPECT_EQ(gameplay->GetBreakableRewardType("BREAKABLE_CRATE_2_1_0"), "ROLLS");
    // The third crate is hit number three against a list of two rewards, so it gets the same
    // answer as an id that was never hit.
    EXPECT_EQ(gameplay->GetBreakableRewardType("BREAKABLE_CRATE_4_1_0"), "NO_WIN");
    EXPECT_EQ(gameplay->GetBreakableRewardType("never-hit"), "NO_WIN");
    // Every pip pays a token too.
    EXPECT_EQ(gameplay->GetDiceGameRewardsAmount(CurrencyType::TOKENS), 5 + 3 + 4);
    EXPECT_EQ(gameplay->GetDiceGameRewardsAmount(CurrencyType::ROLLS), 2);
    EXPECT_EQ(gameplay->GetDestroyedBreakablesCount(), 3);
    EXPECT_TRUE(LogContains("GetHitBreakable BREAKABLE_CRATE_2_1_0"));

    // Unbreakables have a list and an order of their own: this is the fourth object hit, yet it
    // takes the first unbreakable reward.
    BoardObject* u = Object("UNBREAKABLE_CRATE_U_3_3_0", {0, 0, -1});
    board->OnHitUndestroyableObject(u);
    board->OnHitUndestroyableObject(u);
    ASSERT_EQ(gameplay->HitUndestroyableDatas().size(), 1u);
    EXPECT_FLOAT_EQ(gameplay->HitUndestroyableDatas()[0].pos.z, -1.0f);
    EXPECT_EQ(gameplay->GetUnbreakableRewardType("UNBREAKABLE_CRATE_U_3_3_0"), "ATM_CASH_BILL");
    EXPECT_EQ(gameplay->GetHitUnbreakablesCount(), 1);
    EXPECT_EQ(gameplay->GetDiceGameRewardsAmount(CurrencyType::ATM_CASH), 500);

    // The hits are still recorded at this point. Without the start data there is no reward list to
    // match them with, so types fall back to NO_WIN and even the pips stop counting.
    player->diceGameStartData.reset();
    EXPECT_EQ(gameplay->GetBreakableRewardType("BREAKABLE_CRATE_0_1_0"), "NO_WIN");
    EXPECT_EQ(gameplay->GetDiceGameRewardsAmount(CurrencyType::TOKENS), 0);
}

TEST_F(RollRewardsTest, CurrencySumsOfARoll) {
    struct Case {
        const char* what;
        std::vector<EndGameReward> breakable;
        // The hit counts are set apart from the list lengths so that a row can have fewer hits
        // than rewards, or more.
        int breakableHits;
        std::vector<EndGameReward> unbreakable;
        int unbreakableHits;
        CurrencyType currency;
        int32_t amount;
    };
    // Two rows need some arithmetic. Two energy rewards of 5 and 20 give 2, since each claimed
    // reward counts as one. The token row gives 10 + 1 from the rewards plus the dice 2 and 4,
    // which is 17. The NONE row must stay at 0 although tokens were won.
    const Case cases[] = {
        {"energy counts rewards, not amounts",
         {Reward("ATM_ENERGY_SMALL", 5), Reward("ATM_ENERGY_LARGE", 20)}, 2, {}, 0, CurrencyType::ATM_ENERGY, 2},
        {"energy of both kinds", {Reward("ATM_ENERGY_SINGLE", 1)}, 1, {Reward("ATM_ENERGY_MEDIUM", 9)}, 1,
         CurrencyType::ATM_ENERGY, 2},
        {"alarms include energy from alarms", {Reward("ATM_ENERGY_FROM_ALARM", 3), Reward("ATM_ALARMS", 4)}, 2, {}, 0,
         CurrencyType::ATM_ALARMS, 7},
        {"cash: coins and bills", {Reward("ATM_CASH_COIN", 150)}, 1, {Reward("ATM_CASH_BILL", 500)}, 1,
         CurrencyType::ATM_CASH, 650},
        {"unbreakable rolls count", {}, 0, {Reward("ROLLS", 4)}, 1, CurrencyType::ROLLS, 4},
        {"hits past the list claim nothing", {Reward("ROLLS", 2), Reward("ROLLS", 3)}, 4, {}, 0, CurrencyType::ROLLS, 5},
        {"rewards past the hits are not claimed", {Reward("ROLLS", 2), Reward("ROLLS", 3), Reward("ROLLS", 7)}, 1, {},
         0, CurrencyType::ROLLS, 2},
        {"no win pays nothing", {Reward("NO_WIN", 9), Reward("PUZZLE_PIECE", 1)}, 2, {}, 0, CurrencyType::PUZZLE_PIECE,
         1},
        {"attacks", {}, 0, {Reward("ATM_ATTACK", 1), Reward("ATM_ATTACK", 1)}, 2, CurrencyType::ATM_ATTACK, 2},
        {"tokens: rewards and pips", {Reward("TOKENS", 10)}, 1, {Reward("TOKENS", 1)}, 1, CurrencyType::TOKENS, 17},
        {"none", {Reward("TOKENS", 10)}, 1, {}, 0, CurrencyType::NONE, 0},
    };
    for (const Case& c : cases) {
        Game({2, 4}, c.breakable, c.unbreakable);
        // Hits left from the row before would claim rewards of this one, so both lists are emptied
        // before they are filled.
        gameplay->destroyedDestroyableDatas.clear();
        gameplay->hitUndestroyableDatas.clear();
        // Only the place in the list matters here: b0 claims reward 0, b1 reward 1, and so on, so
        // made-up ids and default positions are enough.
        for (int i = 0; i < c.breakableHits; ++i) gameplay->destroyedDestroyableDatas.push_back({"b" + std::to_string(i), {}});
        for (int i = 0; i < c.unbreakableHits; ++i) gameplay->hitUndestroyableDatas.push_back({"u" + std::to_string(i), {}});
        EXPECT_EQ(gameplay->GetDiceGameRewardsAmount(c.currency), c.amount) << c.what;
    }
}

TEST_F(RollRewardsTest, CrownsOfADoubleAreDividedByTheMultiplier) {
    struct Case {
        std::optional<int32_t> crownsWonDouble;
        int32_t multiplier;
        int32_t crowns;
    };
    // The division drops the remainder, so 7 crowns at a multiplier of 2 give 3. A multiplier of 0
    // gives 0 instead of dividing, and so does a roll without end data.
    const Case cases[] = {{7, 2, 3}, {7, 1, 7}, {7, 0, 0}, {std::nullopt, 2, 0}};
    for (const Case& c : cases) {
        Game({5, 5}, {}, {});
        // A list of one entry with index 0 makes the row's multiplier the current one.
        std::vector<RollMultiplierData> multipliers(1);
        multipliers[0].multiplierValue = c.multiplier;
        player->rollMultipliers = multipliers;
        player->currentRollMultiplierIndex = 0;
        // Cleared for each row, so that the row without a value does not read the crowns of the
        // row before it.
        player->diceGameEndData.reset();
        if (c.crownsWonDouble) {
            player->diceGameEndData.emplace();
            player->diceGameEndData->crownsWonDouble = *c.crownsWonDouble;
        }
        EXPECT_EQ(gameplay->GetDiceGameRewardsAmount(CurrencyType::CROWNS), c.crowns);
    }
}

// Alarms the roll earned (times the multiplier) beyond what the server awarded as alarms.
TEST_F(RollRewardsTest, EnergyFromAlarmsIsNeverNegative) {
    struct Case {
        int32_t earned, multiplier, awarded, energy;
    };
    // Worked through: 3 x 2 - 4 = 2 and 3 x 1 - 3 = 0, while 1 x 1 - 5 = -4 is raised to 0.
    const Case cases[] = {{3, 2, 4, 2}, {3, 1, 3, 0}, {1, 1, 5, 0}, {0, 3, 0, 0}};
    for (const Case& c : cases) {
        Game({1, 2}, {Reward("ATM_ALARMS", c.earned)}, {});
        // One hit is needed to claim the alarm reward; without it the earned side would be 0 in
        // all four rows.
        gameplay->destroyedDestroyableDatas = {{"b0", {}}};
        std::vector<RollMultiplierData> multipliers(1);
        multipliers[0].multiplierValue = c.multiplier;
        player->rollMultipliers = multipliers;
        player->currentRollMultiplierIndex = 0;
        player->diceGameEndData.emplace();
        player->diceGameEndData->awardedBreakableRewards = std::vector<EndGameReward>{Reward("ATM_ALARMS", c.awarded)};
        EXPECT_EQ(gameplay->GetDiceGameAwardedRewardsEnergyFromAlarmsAmount(), c.energy)
            << c.earned << " x" << c.multiplier << " - " << c.awarded;
    }
}

// The crown's hit and destruction reach the screens, with a haptic and analytics, only while a
// screen listens.
TEST_F(RollRewardsTest, SuperCrownHitsAreForwardedToListeners) {
    auto* haptics = HapticManager::Instance();
    ASSERT_NE(haptics, nullptr);
    haptics->presetItems.resize(3);
    for (int i = 0; i < 3; ++i) haptics->presetItems[static_cast<size_t>(i)].type = static_cast<AdvancedHapticTypes>(i);
    SuperCrownData crown;
    crown.totalLifePoints = 5;
    crown.remainingLifePoints = 3;
    player->superCrown = crown;
    BoardObject* object = Object("CROWN_SUPER_CROWN_2_2_0");

    // Haptic calls are compared with this baseline, so calls made during set-up do not matter.
    const size_t callsBefore = haptics->Kit().Calls().size();
    // Nobody listens yet, so the hit and the destruction must leave both the haptics and the
    // analytics untouched.
    board->OnSuperCrownObjectHit(object);
    board->OnSuperCrownObjectDestroyed(object);
    EXPECT_EQ(haptics->Kit().Calls().size(), callsBefore);
    EXPECT_TRUE(Tracked("Super Crown Hit").empty());

    std::vector<BoardObject*> hits, destroyed;
    gameplay->OnSuperCrownHit.Add([&](BoardObject* o) { hits.push_back(o); });
    gameplay->OnSuperCrownDestroyed.Add([&](BoardObject* o) { destroyed.push_back(o); });
    board->OnSuperCrownObjectHit(object);
    EXPECT_EQ(hits, std::vector<BoardObject*>{object});
    // Exactly one event also shows that the earlier, unheard hit was not tracked late.
    EXPECT_EQ(Tracked("Super Crown Hit").size(), 1u);
    EXPECT_EQ(haptics->Kit().Calls().size(), callsBefore + 1);
    board->OnSuperCrownObjectDestroyed(object);
    EXPECT_EQ(destroyed, std::vector<BoardObject*>{object});
    // The baseline is unchanged, so this counts both: one haptic for the hit and one for the
    // destruction.
    EXPECT_EQ(haptics->Kit().Calls().size(), callsBefore + 2);
}
