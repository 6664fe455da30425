/*
 * Reads roll-loop and minigame JSON into records and checks the values, the defaults and the enum
 * lookups that come out. Two probe structs gather records that arrive nested in replies, while the
 * current game and the running attack session are read as top-level records. Each test passes a
 * table of texts to ExpectReplies, which reads a fresh record per case and runs that case's check
 * on it. Across the tables one rule recurs: a missing, null or mistyped value falls back to the
 * field's default and does not fail the whole read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "game/core/end_game_reward.h"
#include "game/gameplay/dice_game_records.h"
#include "game/gameplay/roll_multiplier_data.h"
#include "game/homepage/varnel_records.h"
#include "game/minigames/atm_attack_records.h"
#include "game/minigames/cashout_records.h"
#include "game/store/ad_records.h"
#include "tests/game/replies/reply_cases.h"

namespace {

using AttackMinigamePhase = GlobalEnums::AttackMinigamePhase;
using AttackMinigameStatus = GlobalEnums::AttackMinigameStatus;
using CashoutRewardType = GlobalEnums::CashoutRewardType;
using CurrencyType = GlobalEnums::CurrencyType;
using EndGameRewardType = GlobalEnums::EndGameRewardType;
using UserStatus = GlobalEnums::UserStatus;

// The roll-loop records as the end and game-data replies nest them.
struct RollReplyProbe {
    // The optional members stay empty when the reply leaves the object out, so a check can tell no
    // cost from a cost of 0.
    std::optional<CostData> cost;
    std::optional<RewardResultData> reward;
    std::optional<NextDiceGameStartData> nextDiceGame;
    std::optional<ATMAttackMinigameSessionData> attackMinigameSession;
    // Holds thirteen-digit times, too large for 32 bits. A value of 0 stands for no time given.
    int64_t breakablesResetTime = 0;
    std::vector<RollMultiplierData> rollMultiplier;
    ENGINE_RECORD(RollReplyProbe, cost, reward, nextDiceGame, attackMinigameSession, breakablesResetTime,
                  rollMultiplier)
};

// Five texts go through one probe: filled, empty, null, unknown names and wrong types. The last
// three pin down how far a reply may stray and still be read.
TEST(ReplyDiceGame, EndAndGameDataReplies) {
    ExpectReplies<RollReplyProbe>({
        {"full",
         R"({"cost":{"currencyCode":"ROLLS","amount":3},
             "reward":{"reason":"BOARD","currencyCode":"TOKENS","amount":40},
             "nextDiceGame":{"uid":"u1","gameId":"g2","worldId":"world_1","diceRoll":[3,3],
               "breakableRewards":[{"type":"ATM_CASH_BILL","amount":250},{"type":"NO_WIN","amount":0}],
               "unBreakableRewards":[],"code":200},
             "attackMinigameSession":{"attackMinigameId":"a1","state":{"phase":"PHASE_2","status":"ENDED",
               "diceThrowsLeft":1,"energyFieldLevel":0.25,"alarmTriggered":true,"currentCashToSteal":3500,
               "multiplierIndex":2}},
             "breakablesResetTime":1735000000123,
             "rollMultiplier":[{"multiplierValue":1,"rollBalanceRequirement":1,"color":"#FF0000","colorLight":"#FF8080"},
                               {"multiplierValue":5,"rollBalanceRequirement":100}]})",
         [](const RollReplyProbe& r) {
             // Everything below dereferences these four, so an empty one has to end the check
             // here.
             ASSERT_TRUE(r.cost && r.reward && r.nextDiceGame && r.attackMinigameSession);
             EXPECT_EQ(r.cost->GetCurrency(), CurrencyType::ROLLS);
             EXPECT_EQ(r.cost->amount, 3);
             EXPECT_EQ(r.reward->GetCurrency(), CurrencyType::TOKENS);
             EXPECT_EQ(r.reward->reason, "BOARD");

             const auto& next = *r.nextDiceGame;
             EXPECT_EQ(next.gameId, "g2");
             // The dice keep the order of the text, and a double such as 3 and 3 stays two
             // entries.
             EXPECT_EQ(next.diceRoll, (std::vector<int32_t>{3, 3}));
             EXPECT_EQ(next.code, 200);
             // The list itself is optional, so it needs its own test before its size can be read.
             ASSERT_TRUE(next.breakableRewards);
             ASSERT_EQ(next.breakableRewards->size(), 2u);
             EXPECT_EQ((*next.breakableRewards)[0].GetRewardType(), EndGameRewardType::ATM_CASH_BILL);
             EXPECT_EQ((*next.breakableRewards)[0].amount, 250);
             EXPECT_EQ((*next.breakableRewards)[1].GetRewardType(), EndGameRewardType::NO_WIN);
             // Here the key is present with an empty array. The null case below leaves the sibling
             // list unset instead, and code that treats the two alike would lose that difference.
             ASSERT_TRUE(next.unBreakableRewards) << "an empty list is not a missing one";
             EXPECT_TRUE(next.unBreakableRewards->empty());

             // The session and its state are separate optionals; the null case below has a session
             // without a state, so both need testing.
             ASSERT_TRUE(r.attackMinigameSession->state);
             const auto& state = *r.attackMinigameSession->state;
             EXPECT_EQ(state.GetPhase(), AttackMinigamePhase::PHASE_2);
             EXPECT_EQ(state.GetStatus(), AttackMinigameStatus::ENDED);
             // The level is a float, and EXPECT_FLOAT_EQ allows the small rounding that an exact
             // comparison would reject.
             EXPECT_FLOAT_EQ(state.energyFieldLevel, 0.25f);
             EXPECT_TRUE(state.alarmTriggered);
             EXPECT_EQ(state.currentCashToSteal, 3500);
             EXPECT_EQ(state.multiplierIndex, 2);

             EXPECT_EQ(r.breakablesResetTime, int64_t{1735000000123});

             ASSERT_EQ(r.rollMultiplier.size(), 2u);
             EXPECT_EQ(r.rollMultiplier[0].color, "#FF0000");
             // The second multiplier has only its two numbers, and a missing colour does not stop
             // the entry from being read.
             EXPECT_EQ(r.rollMultiplier[1].multiplierValue, 5);
             EXPECT_EQ(r.rollMultiplier[1].rollBalanceRequirement, 100);
             EXPECT_FALSE(r.rollMultiplier[1].color) << "no colour is not an empty colour";
         }},
        {"no keys",
         "{}",
         [](const RollReplyProbe& r) {
             // Nothing is set by an empty object: the optionals stay empty, the time stays 0 and
             // the list has no entries.
             EXPECT_FALSE(r.cost);
             EXPECT_FALSE(r.nextDiceGame) << "no next game: the next roll asks the server";
             EXPECT_FALSE(r.attackMinigameSession);
             EXPECT_EQ(r.breakablesResetTime, 0);
             EXPECT_TRUE(r.rollMultiplier.empty());
         }},
        {"nulls",
         R"({"cost":null,"rollMultiplier":null,
             "nextDiceGame":{"gameId":null,"diceRoll":null,"breakableRewards":null,"code":null},
             "attackMinigameSession":{"attackMinigameId":"a2","state":null}})",
         [](const RollReplyProbe& r) {
             // A null object counts as absent, while the next game below is present because its
             // braces are there, even with nothing but nulls inside.
             EXPECT_FALSE(r.cost);
             EXPECT_TRUE(r.rollMultiplier.empty());
             ASSERT_TRUE(r.nextDiceGame);
             EXPECT_FALSE(r.nextDiceGame->gameId);
             // A null dice list becomes an empty one, but a null reward list stays unset, because
             // only the reward lists are optional.
             EXPECT_TRUE(r.nextDiceGame->diceRoll.empty());
             EXPECT_FALSE(r.nextDiceGame->breakableRewards);
             EXPECT_EQ(r.nextDiceGame->code, 0);
             ASSERT_TRUE(r.attackMinigameSession);
             // A null state empties only that member; the session keeps its id.
             EXPECT_EQ(r.attackMinigameSession->attackMinigameId, "a2");
             EXPECT_FALSE(r.attackMinigameSession->state);
         }},
        {"names this build does not know",
         R"({"cost":{"currencyCode":"GEMS","amount":1},
             "nextDiceGame":{"breakableRewards":[{"type":"GOLDEN_CRATE","amount":7}]},
             "attackMinigameSession":{"state":{"phase":"PHASE_3","status":"ended"}}})",
         [](const RollReplyProbe& r) {
             ASSERT_TRUE(r.cost && r.nextDiceGame && r.nextDiceGame->breakableRewards);
             // The record stores the name as text and turns it into an enum only when asked. GEMS
             // therefore survives the read, and GetCurrency returns nothing instead of a wrong
             // currency.
             EXPECT_EQ(r.cost->currencyCode, "GEMS") << "the text is kept";
             EXPECT_FALSE(r.cost->GetCurrency());
             const auto& reward = r.nextDiceGame->breakableRewards->at(0);
             // An unknown reward keeps its entry, its text and its amount of 7, so one new name
             // does not cost the caller the rest of the list.
             EXPECT_EQ(reward.type, "GOLDEN_CRATE");
             EXPECT_FALSE(reward.GetRewardType());
             EXPECT_EQ(reward.amount, 7);
             ASSERT_TRUE(r.attackMinigameSession && r.attackMinigameSession->state);
             // PHASE_3 is not a known phase, and the lower-case status differs from the ENDED
             // accepted in the full case.
             EXPECT_FALSE(r.attackMinigameSession->state->GetPhase());
             EXPECT_FALSE(r.attackMinigameSession->state->GetStatus()) << "names are case-sensitive";
         }},
        {"wrong types",
         R"({"breakablesResetTime":"soon","cost":{"amount":"3"},
             "nextDiceGame":{"diceRoll":[4,"six",2],"code":1.5,"gameId":7}})",
         [](const RollReplyProbe& r) {
             // Text in a number field is not converted, so the time keeps its default of 0 and the
             // rest of the reply is still read.
             EXPECT_EQ(r.breakablesResetTime, 0);
             ASSERT_TRUE(r.cost);
             // Even the text "3", which looks like a number, is refused and gives 0 rather than 3.
             EXPECT_EQ(r.cost->amount, 0);
             ASSERT_TRUE(r.nextDiceGame);
             // Dropping an element closes the gap: of 4, "six" and 2, the 2 moves from index 2 to
             // index 1. Positions in the list may therefore not match those in the reply.
             EXPECT_EQ(r.nextDiceGame->diceRoll, (std::vector<int32_t>{4, 2})) << "the bad element alone is dropped";
             // A fraction is not cut down to fit an integer: 1.5 gives 0, not 1.
             EXPECT_EQ(r.nextDiceGame->code, 0);
             // Nor is a number turned into text, so the id 7 leaves the field unset.
             EXPECT_FALSE(r.nextDiceGame->gameId);
         }},
    });
}

// The current game is its own record, with keys that differ from the next game's: diceRolls here,
// diceRoll there.
TEST(ReplyDiceGame, CurrentGameStartsWithAnEmptyIdAndNoRewardLists) {
    ExpectReplies<DiceGameStartData>({
        {"fresh", "{}",
         [](const DiceGameStartData& game) {
             // The id starts as empty text here, whereas the next game's id is unset when it is
             // null. Code moving between the two has to handle both forms.
             EXPECT_EQ(game.gameId, "");
             EXPECT_TRUE(game.diceRolls.empty());
             EXPECT_FALSE(game.breakableRewards);
             EXPECT_FALSE(game.unBreakableRewards);
         }},
        {"filled", R"({"diceRolls":[6,1],"gameId":"g9","unBreakableRewards":[{"type":"ATM_ATTACK","amount":1}]})",
         [](const DiceGameStartData& game) {
             EXPECT_EQ(game.gameId, "g9");
             EXPECT_EQ(game.diceRolls, (std::vector<int32_t>{6, 1}));
             // The two reward lists are independent: filling the unbreakable one leaves the
             // breakable one unset, not empty.
             EXPECT_FALSE(game.breakableRewards);
             ASSERT_TRUE(game.unBreakableRewards);
             EXPECT_EQ(game.unBreakableRewards->at(0).GetRewardType(), EndGameRewardType::ATM_ATTACK);
         }},
    });
}

// The minigame and Varnel records as the cash-out, attack-list and attack-update replies nest them.
struct MinigameReplyProbe {
    // The same key holds a different record than in RollReplyProbe: this reward is named by a
    // type, that one by a currency code.
    std::optional<CashoutRewardData> reward;
    int64_t nextRevengeTime = 0;
    std::vector<AttackUserData> revengeItems;
    std::optional<ATMAttackMinigameStateData> state;
    std::vector<RewardResultData> rewardList;
    std::optional<VarnelProfile> profile;
    ENGINE_RECORD(MinigameReplyProbe, reward, nextRevengeTime, revengeItems, state, rewardList, profile)
};

// Three texts cover a filled reply, an empty one, and one mixing nulls with names that have no
// enum value.
TEST(ReplyMinigames, CashoutAttackAndVarnelReplies) {
    ExpectReplies<MinigameReplyProbe>({
        {"full",
         R"({"reward":{"type":"ATM_CASH_PCT","amount":1250,"extraInfo":"TOURNEY_CASH_WINNER"},
             "nextRevengeTime":1735000000123,
             "revengeItems":[
               {"uid":"att-1","attackTime":1734990000,"stolenAtmCash":1500,
                "profile":{"firstName":"Ann","lastName":"Lee","profileImageUrl":"https://img/a.png","status":"BLOCKED"}},
               {"uid":"att-2","profile":null}],
             "state":{"phase":"PHASE_1","status":"IN_PROGRESS","diceThrowsLeft":3,"energyFieldLevel":1,
                      "maxCashToSteal":5000,"maxEnergyToDrain":4,"currentEnergyDrained":1,"atmMachineHit":true},
             "rewardList":[{"currencyCode":"ATM_CASH","amount":1500},{"currencyCode":"ATM_ENERGY","amount":2}],
             "profile":{"firstName":"Vic","status":"ACTIVE"}})",
         [](const MinigameReplyProbe& r) {
             ASSERT_TRUE(r.reward);
             // The reward's type and its extraInfo are separate: the type maps to an enum, while
             // extraInfo is checked as plain text.
             EXPECT_EQ(r.reward->GetRewardType(), CashoutRewardType::ATM_CASH_PCT);
             EXPECT_EQ(r.reward->amount, 1250);
             EXPECT_EQ(r.reward->extraInfo, "TOURNEY_CASH_WINNER");

             EXPECT_EQ(r.nextRevengeTime, int64_t{1735000000123});
             ASSERT_EQ(r.revengeItems.size(), 2u);
             // The attack time has ten digits and nextRevengeTime thirteen, so the two cannot be
             // compared without converting one of them.
             EXPECT_EQ(r.revengeItems[0].attackTime, 1734990000);
             EXPECT_EQ(r.revengeItems[0].stolenAtmCash, 1500);
             ASSERT_TRUE(r.revengeItems[0].profile);
             EXPECT_EQ(r.revengeItems[0].profile->firstName, "Ann");
             EXPECT_EQ(r.revengeItems[0].profile->GetStatus(), UserStatus::BLOCKED);
             // An attack with a null profile stays in the list with its uid, so callers must test
             // the profile before reading a name from it.
             EXPECT_EQ(r.revengeItems[1].uid, "att-2");
             EXPECT_FALSE(r.revengeItems[1].profile);
             // The second attack has no stolen amount, which reads as 0.
             EXPECT_EQ(r.revengeItems[1].stolenAtmCash, 0);

             ASSERT_TRUE(r.state);
             EXPECT_EQ(r.state->GetPhase(), AttackMinigamePhase::PHASE_1);
             EXPECT_EQ(r.state->GetStatus(), AttackMinigameStatus::IN_PROGRESS);
             EXPECT_EQ(r.state->diceThrowsLeft, 3);
             // The text holds the whole number 1, and a float field accepts it. The reverse fails,
             // as 1.5 in an integer field gave 0 in the roll cases.
             EXPECT_FLOAT_EQ(r.state->energyFieldLevel, 1.0f);
             EXPECT_EQ(r.state->maxCashToSteal, 5000);
             EXPECT_TRUE(r.state->atmMachineHit);

             ASSERT_EQ(r.rewardList.size(), 2u);
             EXPECT_EQ(r.rewardList[1].GetCurrency(), CurrencyType::ATM_ENERGY);
             // Neither list entry gives a reason, and the field is unset rather than empty text.
             EXPECT_FALSE(r.rewardList[1].reason);

             ASSERT_TRUE(r.profile);
             EXPECT_EQ(r.profile->GetStatus(), UserStatus::ACTIVE);
             // A profile may come with only some of its names; the missing one is unset.
             EXPECT_FALSE(r.profile->lastName);
         }},
        {"no keys", "{}",
         [](const MinigameReplyProbe& r) {
             EXPECT_FALSE(r.reward);
             EXPECT_EQ(r.nextRevengeTime, 0) << "no revenge";
             EXPECT_TRUE(r.revengeItems.empty());
             // With no state key there is no running attack to read, which differs from a state
             // whose fields are all defaults.
             EXPECT_FALSE(r.state);
             EXPECT_TRUE(r.rewardList.empty());
         }},
        {"nulls and unknown names",
         R"({"reward":{"type":"CRYPTO","amount":null,"extraInfo":null},"nextRevengeTime":null,
             "revengeItems":[null,{"uid":"att-3","profile":{"status":"SUSPENDED"}}],
             "state":{"energyFieldLevel":null,"phase":null}})",
         [](const MinigameReplyProbe& r) {
             ASSERT_TRUE(r.reward);
             EXPECT_EQ(r.reward->type, "CRYPTO");
             // CRYPTO stays readable as text but has no reward type, and the null amount next to
             // it becomes 0.
             EXPECT_FALSE(r.reward->GetRewardType());
             EXPECT_EQ(r.reward->amount, 0);
             EXPECT_FALSE(r.reward->extraInfo);
             EXPECT_EQ(r.nextRevengeTime, 0);
             // The skipped null shifts the list, so att-3, second in the text, is found at index
             // 0.
             ASSERT_EQ(r.revengeItems.size(), 1u) << "a null attack is skipped";
             ASSERT_TRUE(r.revengeItems[0].profile);
             EXPECT_EQ(r.revengeItems[0].profile->status, "SUSPENDED");
             // SUSPENDED is kept in status while GetStatus returns nothing, so an unknown status
             // is not mistaken for ACTIVE or BLOCKED.
             EXPECT_FALSE(r.revengeItems[0].profile->GetStatus());
             // The state object exists although both of its fields are null; its level falls to 0
             // and its phase is unset.
             ASSERT_TRUE(r.state);
             EXPECT_FLOAT_EQ(r.state->energyFieldLevel, 0.0f);
             EXPECT_FALSE(r.state->phase);
             EXPECT_FALSE(r.state->GetPhase());
         }},
    });
}

// Reads the session record as a whole reply, without a probe around it. The second case shows that
// a fresh read carries nothing over from the first.
TEST(ReplyMinigames, RunningSessionStartsWithNoRewardsAndIsReplacedByEachAnswer) {
    ExpectReplies<ATMAttackMinigameSessionUpdateData>({
        {"update answer",
         R"({"attackMinigameId":"abc","state":{"phase":"PHASE_2","currentCashToSteal":3500},
             "rewardList":[{"reason":"ATTACK","currencyCode":"ATM_CASH","amount":1500}],
             "balance":{"atmCash":9000},"code":200})",
         [](const ATMAttackMinigameSessionUpdateData& s) {
             EXPECT_EQ(s.attackMinigameId, "abc");
             ASSERT_TRUE(s.state);
             // The state in this answer names only a phase and an amount, and a partial state like
             // this is still present and readable.
             EXPECT_EQ(s.state->currentCashToSteal, 3500);
             ASSERT_EQ(s.rewardList.size(), 1u);
             EXPECT_EQ(s.rewardList[0].GetCurrency(), CurrencyType::ATM_CASH);
         }},
        {"fresh", "{}",
         [](const ATMAttackMinigameSessionUpdateData& s) {
             // The id is optional here and stays unset, unlike the current game's id, which starts
             // as empty text.
             EXPECT_FALSE(s.attackMinigameId);
             EXPECT_FALSE(s.state);
             EXPECT_TRUE(s.rewardList.empty());
         }},
    });
}

}  // namespace
