/*
 * Puts the player's rewarded-ad claims through canned server answers and checks what they store
 * and announce. A table pairs a claim call with its endpoint, counter field and completion event,
 * so one test body serves the whole family. The tests queue an answer, make the claim, let the
 * request settle and then look at two things: the player's fields and the shared list of recorded
 * event names, whose order counts. Two further tests cover tournament statuses that an answer may
 * carry and the separate ad that gives rolls.
 */
#include <gtest/gtest.h>

#include "tests/game/player/player_ops_fixture.h"

namespace {

// One member of the rewarded-ad family.
struct AdClaimRow {
    // Shown in failure traces, and also compared by IsZindle, so a change to the zindle strike's
    // name here must be made there too.
    const char* name;
    std::function<void(PlayerManager&)> claim;
    // A part of the address is enough: the status test below answers the zindle claim under
    // "/afterRollingHigher8" alone.
    const char* url;
    int32_t AdDeliveryData::*counter;  // none: the zindle strike, checked apart
    engine::Event<bool> PlayerManager::*event;
};

const std::vector<AdClaimRow> kFamily = {
    {"rolls delivery", [](PlayerManager& p) { p.ClaimAdWatchRollsDelivery(); }, "/adDelivery/roll",
     &AdDeliveryData::rollsDeliveryAdCounter, &PlayerManager::OnClaimAdWatchRollDeliveryComplete},
    {"double cash", [](PlayerManager& p) { p.ClaimAdWatchCash(); }, "/adDelivery/doubleCash",
     &AdDeliveryData::doubleBoardCashAdCounter, &PlayerManager::OnClaimAdWatchCashComplete},
    {"double rolls", [](PlayerManager& p) { p.ClaimWatchAdDoubleRolls(); },
     "/adDelivery/doubleRollsBoardReward", &AdDeliveryData::doubleBoardRollsAdCounter,
     &PlayerManager::OnClaimWatchAdDoubleRollsComplete},
    {"double tokens", [](PlayerManager& p) { p.ClaimWatchAdDoubleTokens(); },
     "/adDelivery/afterRollingDouble", &AdDeliveryData::doubleTokensAfterRollingDoubleAdCounter,
     &PlayerManager::OnClaimWatchAdDoubleTokensComplete},
    {"snake eyes", [](PlayerManager& p) { p.ClaimWatchAdSnakeEyes(); }, "/adDelivery/snakeEyes",
     &AdDeliveryData::snakeEyesAdCounter, &PlayerManager::OnClaimWatchAdSnakeEyesComplete},
    {"zindle strike", [](PlayerManager& p) { p.ClaimWatchAdZindleStrike(); },
     "/adDelivery/afterRollingHigher8", &AdDeliveryData::doubleTokensAfterRollHigh8AdCounter,
     &PlayerManager::OnClaimWatchAdZindleStrikeComplete},
};

class AdClaimsTest : public testsupport::PlayerOpsFixture {
protected:
    void SetUp() override {
        PlayerOpsFixture::SetUp();
        Record(player->OnUpdatePlayerInventory, "inventory");
        // The counters start at 3, so the 2 that a good answer brings in adCount shows as a
        // change.
        AdDeliveryData counters;
        counters.doubleBoardCashAdCounter = counters.doubleBoardRollsAdCounter =
            counters.rollsDeliveryAdCounter = counters.doubleTokensAfterRollingDoubleAdCounter =
                counters.doubleTokensAfterRollHigh8AdCounter = counters.snakeEyesAdCounter = 3;
        player->adDeliveryData = counters;
        // One old reward stands in the list beforehand: a claim that appended instead of replacing
        // would leave two entries and fail the size check.
        RewardResultData earlier;
        earlier.currencyCode = "ROLLS";
        earlier.amount = 1;
        player->adRewards = {earlier};
    }
    static bool IsZindle(const AdClaimRow& row) { return std::string(row.name) == "zindle strike"; }
};

TEST_F(AdClaimsTest, GoodEmptyAndFailedAnswersOfEveryClaim) {
    for (const auto& row : kFamily) {
        SCOPED_TRACE(row.name);
        Record(player->*row.event, "claim");

        // A good answer: balance, the kind's counter and the reward, then true.
        events.clear();
        const std::string reward = R"({"currencyCode":"TOKENS","amount":20})";
        // The zindle strike's answer holds a list under "rewards", the others a single object
        // under "reward"; the content is otherwise the same.
        Answer(row.url, IsZindle(row)
                            ? R"({"code":200,"adCount":2,"balance":{"tokens":20},"rewards":[)" + reward + "]}"
                            : R"({"code":200,"adCount":2,"balance":{"tokens":20},"reward":)" + reward + "}");
        row.claim(*player);
        Settle();
        EXPECT_EQ(events, (std::vector<std::string>{"inventory", "claim(true)"}));
        EXPECT_EQ((*player->adDeliveryData).*row.counter, 2);
        if (IsZindle(row)) {
            ASSERT_EQ(player->adRewardsZindleStrike.size(), 1u);
            EXPECT_EQ(player->adRewardsZindleStrike[0].amount, 20);
        } else {
            ASSERT_EQ(player->adRewards.size(), 1u);
            EXPECT_EQ(player->adRewards[0].amount, 20);
        }
        // Takes the 20 tokens away again, so that the zero expected after the empty answer proves
        // that no balance was stored.
        player->playerData.balance = Balance{};

        // An empty answer confirms nothing: false, nothing stored.
        events.clear();
        Answer(row.url, "");
        row.claim(*player);
        Settle();
        EXPECT_EQ(events, (std::vector<std::string>{"claim(false)"}));
        EXPECT_EQ((*player->adDeliveryData).*row.counter, 2);
        EXPECT_EQ(player->GetTokensBalance(), 0);

        // A rejected claim goes to the request layer's re-send first; only its failure handler
        // answers false.
        events.clear();
        Answer(row.url, R"({"code":500})", 500);
        row.claim(*player);
        Settle();
        EXPECT_TRUE(events.empty()) << "no answer while the request layer retries";
        // The cast gives null for a request of another type, so the assert covers that case as
        // well as an unset handler. Calling the handler by hand plays the moment at which the
        // retries have given up.
        auto request = std::dynamic_pointer_cast<GameNetworkRequest>(network->lastRequest);
        ASSERT_TRUE(request && request->onErrorSpecific);
        request->onErrorSpecific(request);
        EXPECT_EQ(events, (std::vector<std::string>{"claim(false)"}));
        (player->*row.event).Clear();
    }
}

// The first answer has no tournament part and leaves the basic status at 4. The second carries the
// royale status alone: it goes from 9 to 12 while the basic one stays at 4.
TEST_F(AdClaimsTest, ZindleStrikeReplacesOnlyTheStatusesItCarries) {
    CrownTournamentStatusData basic;
    basic.crownsTotal = 4;
    player->crownTournamentStatusData = basic;
    CrownRoyaleStatusData royale;
    royale.crownsTotal = 9;
    player->crownRoyaleStatusData = royale;
    Answer("/afterRollingHigher8", R"({"code":200,"adCount":1,"rewards":[]})");
    player->ClaimWatchAdZindleStrike();
    Settle();
    EXPECT_EQ(player->crownTournamentStatusData->crownsTotal, 4);
    Answer("/afterRollingHigher8",
           R"({"code":200,"adCount":0,"tournament":{"royaleStatus":{"crownsTotal":12}}})");
    player->ClaimWatchAdZindleStrike();
    Settle();
    EXPECT_EQ(player->crownTournamentStatusData->crownsTotal, 4);
    EXPECT_EQ(player->crownRoyaleStatusData->crownsTotal, 12);
}

TEST_F(AdClaimsTest, WatchForRollsShowsNoRewardAfterAnEmptyAnswer) {
    Record(player->OnClaimAdWatchRollsComplete, "rolls");
    Answer("/balance/public/watchAdRolls", R"({"code":12000,"reward":{"currencyCode":"ROLLS","amount":10},
        "balance":{"rolls":60}})");
    player->ClaimAdWatchRolls();
    Settle();
    EXPECT_EQ(
        PlayerManager::GetRewardAmount(player->claimAdWatchRollsReward, GlobalEnums::CurrencyType::ROLLS),
        10);
    Answer("/balance/public/watchAdRolls", "");
    player->ClaimAdWatchRolls();
    Settle();
    // The empty answer still raises "rolls" but no second "inventory". It also empties the reward
    // left by the first answer, while the 60 rolls stay.
    EXPECT_EQ(events, (std::vector<std::string>{"inventory", "rolls", "rolls"}));
    EXPECT_FALSE(player->claimAdWatchRollsReward);
    EXPECT_EQ(player->GetRollsBalance(), 60);
}

}  // namespace
