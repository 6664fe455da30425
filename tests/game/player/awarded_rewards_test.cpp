/*
 * Checks how the rewards won by the end of a dice game are summed for a currency and when they
 * justify a result screen. The tests write an end record straight onto the player and query it, so
 * no request is involved. Breakable and unbreakable rewards sit in two separate optional lists,
 * and the queries answer for one list or for both together.
 */
#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace {

using C = GlobalEnums::CurrencyType;

std::vector<EndGameReward> Rewards(std::initializer_list<std::pair<const char*, int32_t>> entries) {
    std::vector<EndGameReward> list;
    for (auto [type, amount] : entries) {
        EndGameReward reward;
        reward.type = type;
        reward.amount = amount;
        list.push_back(reward);
    }
    return list;
}

class AwardedRewardsTest : public testsupport::GameFixture {};

// Several reward types can feed one currency: the cash coin and bill give 25 + 100 = 125, and the
// energy from breakables is 1 + 10 = 11. ATM_ENERGY_FROM_ALARM counts as energy, not as alarms,
// which stay at 2. The 7 of NO_WIN reaches no currency, NONE included.
TEST_F(AwardedRewardsTest, EachCurrencySumsItsOwnRewardTypes) {
    DiceGameEndData end;
    end.awardedBreakableRewards = Rewards({{"TOKENS", 50},
                                           {"NO_WIN", 7},
                                           {"ATM_ENERGY_FROM_ALARM", 1},
                                           {"ATM_ENERGY_LARGE", 10},
                                           {"ATM_ALARMS", 2},
                                           {"PUZZLE_PIECE", 1}});
    end.awardedUnBreakableRewards = Rewards({{"ATM_CASH_COIN", 25},
                                             {"ATM_CASH_BILL", 100},
                                             {"ROLLS", 3},
                                             {"TOKENS", 5},
                                             {"ATM_ATTACK", 1},
                                             {"ATM_ENERGY_SINGLE", 1}});
    player->diceGameEndData = end;
    struct Row {
        C currency;
        int32_t breakables, unbreakables;
    };
    for (auto row : std::vector<Row>{{C::TOKENS, 50, 5},
                                     {C::ROLLS, 0, 3},
                                     {C::ATM_CASH, 0, 125},
                                     {C::ATM_ENERGY, 11, 1},
                                     {C::ATM_ALARMS, 2, 0},
                                     {C::ATM_ATTACK, 0, 1},
                                     {C::PUZZLE_PIECE, 1, 0},
                                     {C::CROWNS, 0, 0},
                                     {C::NONE, 0, 0}}) {
        SCOPED_TRACE(engine::EnumToName(row.currency));
        EXPECT_EQ(player->GetAwardedBreakableRewardsAmount(row.currency), row.breakables);
        EXPECT_EQ(player->GetAwardedUnBreakableRewardsAmount(row.currency), row.unbreakables);
        EXPECT_EQ(player->GetDiceGameAwardedRewardsAmount(row.currency), row.breakables + row.unbreakables);
    }
}

TEST_F(AwardedRewardsTest, OnlyRewardsBesidesTokensAreWorthTheResultScreen) {
    struct Row {
        const char* name;
        std::optional<std::vector<EndGameReward>> breakables, unbreakables;
        bool worth;
    };
    // Tokens and NO_WIN do not count. The last row has the rolls behind the tokens, so the search
    // must go on past an entry that does not count; the second row leaves the first list out
    // altogether.
    for (const auto& row : std::vector<Row>{
             {"tokens and nothing", Rewards({{"TOKENS", 50}, {"NO_WIN", 0}}), std::nullopt, false},
             {"cash among the unbreakables", std::nullopt, Rewards({{"ATM_CASH_COIN", 25}}), true},
             {"both empty", Rewards({}), Rewards({}), false},
             {"rolls after tokens", Rewards({{"TOKENS", 1}, {"ROLLS", 1}}), std::nullopt, true}}) {
        DiceGameEndData end;
        end.awardedBreakableRewards = row.breakables;
        end.awardedUnBreakableRewards = row.unbreakables;
        player->diceGameEndData = end;
        EXPECT_EQ(player->HasDiceGameAwardedRewards(), row.worth) << row.name;
    }
    // Without any end record the queries answer false and zero instead of reading an empty
    // optional.
    player->diceGameEndData.reset();
    EXPECT_FALSE(player->HasDiceGameAwardedRewards());
    EXPECT_EQ(player->GetDiceGameAwardedRewardsAmount(C::TOKENS), 0);
}

}  // namespace
