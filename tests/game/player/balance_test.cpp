/*
 * Checks the rules around the player's balance: free refills, roll multipliers and their colours,
 * amounts by currency, account age and the requests that change such values. Many tests set fields
 * on the player and compare a query's result with a table of rows. The request tests queue an
 * answer, call, settle and then compare events and stored fields; two of them show that an empty
 * answer still completes the call. Time comes from a device clock that a test can move by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/device_clock.h"
#include "game/core/server_time.h"
#include "tests/game/player/player_ops_fixture.h"

namespace {

class BalanceTest : public testsupport::PlayerOpsFixture {
protected:
    // x1 from 0 rolls, x2 from 50, x5 from 200.
    void SetMultipliers() {
        std::vector<RollMultiplierData> list(3);
        list[0] = {1, 0, "#FF0000", "#00FF00"};
        // The unreadable light colour here and the missing colours of the next entry serve the
        // colour test; the multiplier steps depend on the required rolls.
        list[1] = {2, 50, "#0000FF", "not a colour"};
        list[2] = {5, 200, std::nullopt, std::nullopt};
        player->rollMultipliers = list;
    }
    // The tutorial counts as finished in both cases, so the flag alone decides whether the
    // multiplier is locked.
    void SetUnlocked(bool unlocked) {
        SetTutorialStep("NORMAL_FLOW");
        player->userAppStatus->multiplierUnlocked = unlocked;
    }
};

// Refills are the gap to the threshold divided by the refill amount, rounded up: 12 rolls leave 18
// / 6 = 3, and 13 leave 17, which still takes 3. At or above 30 none are left, and a refill amount
// of zero answers 0 instead of dividing by it.
TEST_F(BalanceTest, FreeRefillsStillToCome) {
    player->freeRollsMaximumThreshold = 30;
    struct Row {
        int32_t amount, rolls, refills;
    };
    for (auto row :
         std::vector<Row>{{6, 0, 5}, {6, 12, 3}, {6, 13, 3}, {6, 29, 1}, {6, 30, 0}, {6, 31, 0}, {0, 0, 0}}) {
        player->freeRollsAmount = row.amount;
        player->playerData.balance.rolls = row.rolls;
        EXPECT_EQ(player->GetFreeRefillsCount(), row.refills)
            << row.amount << " per refill, " << row.rolls << " rolls";
    }
}

TEST_F(BalanceTest, RollBalanceAgainstTheThreshold) {
    player->freeRollsMaximumThreshold = 30;
    player->playerData.balance.rolls = 45;
    // 45 rolls split at the threshold into 30 free and 15 above it. A negative argument, like none
    // at all, means the stored balance; the 40 given further down replaces the stored 20, so 40 -
    // 30 = 10 lie above.
    EXPECT_EQ(player->GetRollBalanceFree(-1), 30);
    EXPECT_EQ(player->GetRollBalanceFreeOverflow(-1), 15);
    player->playerData.balance.rolls = 20;
    EXPECT_EQ(player->GetRollBalanceFree(), 20);
    EXPECT_EQ(player->GetRollBalanceFreeOverflow(), 0);
    EXPECT_EQ(player->GetRollBalanceFreeOverflow(40), 10);

    player->playerData.balance.atmEnergy = 2;
    player->playerData.balance.atmEnergyMax = 4;
    EXPECT_FLOAT_EQ(player->GetPlayerCurrencyCashAmountPercent(), 0.5f);
    // 9 of 4 is capped at full, and a maximum of zero reads as empty rather than dividing by zero.
    EXPECT_FLOAT_EQ(player->GetPlayerCurrencyCashAmountPercent(9), 1.0f);
    player->playerData.balance.atmEnergyMax = 0;
    EXPECT_FLOAT_EQ(player->GetPlayerCurrencyCashAmountPercent(), 0.0f);
}

TEST_F(BalanceTest, FreeRollsReadyWhenTheRefillTimeHasCome) {
    const int64_t now = ServerTime::Current();
    player->playerData.balance.refillTime = 0;
    EXPECT_FALSE(player->CheckFreeRollsReady()) << "none pending";
    player->playerData.balance.refillTime = now + 60;
    EXPECT_FALSE(player->CheckFreeRollsReady());
    // The clock advances in milliseconds, while refillTime is in seconds. After 59 seconds one is
    // still missing; after 60 the two times are equal, which already counts as ready.
    engine::DeviceClock::Advance(59'000);
    EXPECT_FALSE(player->CheckFreeRollsReady());
    engine::DeviceClock::Advance(1'000);
    EXPECT_TRUE(player->CheckFreeRollsReady());
}

TEST_F(BalanceTest, MultiplierSteps) {
    SetMultipliers();
    struct Row {
        bool unlocked;
        int32_t rolls, from;
        bool increase;
        int32_t to;
    };
    // Up goes to the next entry if the rolls suffice, else back to 0; down skips entries that need
    // too many. With 120 rolls, down from 0 passes over x5, which needs 200, and lands on x2 at
    // index 1. While locked the result is 0 in both directions. An index below zero counts as the
    // first, so -3 goes up to 1.
    for (auto row :
         std::vector<Row>{{true, 120, 0, true, 1},
                          {true, 120, 1, true, 0},   // 120 below the x5 requirement
                          {true, 250, 2, true, 0},   // the last one wraps
                          {true, 120, 0, false, 1},  // down from the first wraps to the best affordable
                          {true, 120, 1, false, 0},
                          {true, 30, 2, false, 0},  // steps past the unaffordable x2
                          {false, 120, 0, true, 0},
                          {false, 120, 0, false, 0},
                          {true, 250, 7, false, 1},  // an index beyond a shorter list counts as the last
                          {true, 250, -3, true, 1}}) {
        SetUnlocked(row.unlocked);
        player->playerData.balance.rolls = row.rolls;
        player->currentRollMultiplierIndex = row.from;
        int raised = 0;
        // The listener is removed again for each row, so the count of one belongs to a single
        // call. The locked rows expect it too, although their index stays at 0.
        auto token = player->OnRollMultiplierChanged.Add([&] { ++raised; });
        EXPECT_EQ(player->ChangeRollMultiplier(row.increase), row.to)
            << (row.unlocked ? "unlocked" : "locked") << ", " << row.rolls << " rolls, from " << row.from
            << (row.increase ? " up" : " down");
        player->OnRollMultiplierChanged.Remove(token);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(player->currentRollMultiplierIndex, row.to);
        EXPECT_EQ(player->playerLocalData.lastUsedMultiplierIndex, row.to);
    }
    auto stored = LoadSaveManager::Instance()->Load<PlayerLocalData>("pld.dat");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lastUsedMultiplierIndex, 1);
}

TEST_F(BalanceTest, MultiplierToMaxAndLastUsedStayInsideTheList) {
    SetMultipliers();
    SetUnlocked(true);
    player->playerData.balance.rolls = 120;
    player->playerLocalData.lastUsedMultiplierIndex = 0;
    EXPECT_EQ(player->ChangeRollMultiplierToMaxAvailable(), 1);
    EXPECT_EQ(player->playerLocalData.lastUsedMultiplierIndex, 0) << "not a choice of the player";
    SetUnlocked(false);
    EXPECT_EQ(player->ChangeRollMultiplierToMaxAvailable(), 0);

    // Restoring clamps to the list, 9 to the last index 2 and -4 to 0. The multiplier is still
    // locked here with 120 rolls, yet the stored 2 comes back as 2: neither the lock nor the
    // required rolls are applied.
    for (auto [stored, restored] : std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {9, 2}, {-4, 0}}) {
        player->playerLocalData.lastUsedMultiplierIndex = stored;
        EXPECT_EQ(player->ChangeRollMultiplierToLastUsed(), restored) << stored;
    }
    EXPECT_EQ(player->GetCurrentRollMultiplierValue(), 1);
    // An empty list has no valid index at all: the restored index is then 0 and the value falls
    // back to 1.
    player->rollMultipliers = std::vector<RollMultiplierData>{};
    player->playerLocalData.lastUsedMultiplierIndex = 3;
    EXPECT_EQ(player->ChangeRollMultiplierToLastUsed(), 0);
    EXPECT_EQ(player->GetCurrentRollMultiplierValue(), 1);
}

TEST_F(BalanceTest, MultiplierColoursAreWhiteWhereTheyCannotBeRead) {
    SetMultipliers();
    // Six hex digits give an opaque colour: #FF0000 reads as 1, 0, 0 with alpha 1.
    EXPECT_EQ(player->GetSpecificRollMultiplierDarkColor(0), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(player->GetSpecificRollMultiplierLightColor(0), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(player->GetSpecificRollMultiplierLightColor(1), engine::Color::White())
        << "a text that does not read";
    EXPECT_EQ(player->GetSpecificRollMultiplierDarkColor(2), engine::Color::White()) << "no text";
    EXPECT_EQ(player->GetSpecificRollMultiplierDarkColor(3), engine::Color::White()) << "outside the list";
    player->currentRollMultiplierIndex = 1;
    EXPECT_EQ(player->GetCurrentRollMultiplierDarkColor(), engine::Color(0, 0, 1, 1));

    ATMAttackMinigameSessionUpdateData session;
    session.state = ATMAttackMinigameStateData{};
    // An attack takes its multiplier from the session's own index, not from the current roll index
    // of 1. Index 2 gives 5; index 4 lies beyond the three entries and gives 1 and white.
    session.state->multiplierIndex = 2;
    player->atmAttackMinigameSessionUpdateData = session;
    EXPECT_EQ(player->GetAttackMultiplierValue(), 5);
    session.state->multiplierIndex = 4;
    player->atmAttackMinigameSessionUpdateData = session;
    EXPECT_EQ(player->GetAttackMultiplierValue(), 1);
    EXPECT_EQ(player->GetAttackMultiplierColor(), engine::Color::White());
}

TEST_F(BalanceTest, RewardAndCostAmountsByCurrency) {
    RewardResultData reward;
    reward.currencyCode = "TOKENS";
    reward.amount = 30;
    EXPECT_EQ(PlayerManager::GetRewardAmount(reward, GlobalEnums::CurrencyType::TOKENS), 30);
    EXPECT_EQ(PlayerManager::GetRewardAmount(reward, GlobalEnums::CurrencyType::ROLLS), 0);
    EXPECT_EQ(PlayerManager::GetRewardAmount(std::nullopt, GlobalEnums::CurrencyType::ROLLS), 0);
    CostData cost;
    cost.currencyCode = "ROLLS";
    cost.amount = 2;
    EXPECT_EQ(PlayerManager::GetCostAmount(cost, GlobalEnums::CurrencyType::ROLLS), 2);
    EXPECT_EQ(PlayerManager::GetCurrencyFriendlyName(GlobalEnums::CurrencyType::ATM_CASH),
              std::optional<std::string>("CASH"));
    EXPECT_FALSE(PlayerManager::GetCurrencyFriendlyName(GlobalEnums::CurrencyType::CROWNS));
}

// Ages are in ticks of 100 nanoseconds, 10,000,000 to the second. A creation time half a second
// later makes the account 5,000,000 ticks younger, and +01:00 makes it an hour older, since the
// same clock reading comes an hour earlier in that zone. A row age of -1 marks a text that cannot
// be read, such as month 13.
TEST_F(BalanceTest, AccountAge) {
    const int64_t now = ServerTime::Current();
    struct Row {
        std::string createdAt;
        int64_t ageSeconds;
    };
    char utc[32];
    const std::time_t dayAgo = static_cast<std::time_t>(now - 86400);
    std::tm tm{};
    gmtime_r(&dayAgo, &tm);
    std::strftime(utc, sizeof utc, "%Y-%m-%dT%H:%M:%S", &tm);
    for (const auto& row : std::vector<Row>{{std::string(utc) + "Z", 86400},
                                            {std::string(utc) + ".5Z", 86400},
                                            {std::string(utc) + "+01:00", 86400 + 3600},
                                            {"yesterday", -1},
                                            {"", -1},
                                            {"2024-13-01T00:00:00Z", -1}}) {
        player->playerCredentials.createdAt = row.createdAt;
        const int64_t age = player->GetPlayerAccountAge();
        // Unreadable: as old as the first day of year one.
        constexpr int64_t yearOneTo1970 = 62'135'596'800LL * 10'000'000;
        if (row.ageSeconds < 0)
            EXPECT_EQ(age, now * 10'000'000 + yearOneTo1970) << row.createdAt;
        else if (row.createdAt.find(".5") != std::string::npos)
            EXPECT_EQ(age, row.ageSeconds * 10'000'000 - 5'000'000) << row.createdAt;
        else
            EXPECT_EQ(age, row.ageSeconds * 10'000'000) << row.createdAt;
    }
}

TEST_F(BalanceTest, AccountAgeOfATimeWithoutZoneIsLocalTime) {
    // The pointer from getenv may not outlive the setenv below, so the text is copied first. In a
    // POSIX zone string the offset counts westwards, hence -2 for a zone east of UTC.
    const char* saved = std::getenv("TZ");
    const std::string savedTz = saved ? saved : "";
    ::setenv("TZ", "XYZ-2", 1);  // two hours east of UTC
    ::tzset();
    // Ten in the morning there is eight in UTC: both texts name one moment.
    player->playerCredentials.createdAt = "2027-01-15T10:00:00";
    const int64_t age = player->GetPlayerAccountAge();
    player->playerCredentials.createdAt = "2027-01-15T08:00:00Z";
    // EXPECT lets the test run on after a mismatch, so the old zone is still put back for the
    // tests that follow.
    EXPECT_EQ(age, player->GetPlayerAccountAge());
    if (saved)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(BalanceTest, BalanceRequestRaisesAlsoOnAnEmptyAnswer) {
    Record(player->OnUpdatePlayerInventory, "inventory");
    Record(player->OnGetBalanceComplete, "balance");
    Answer("/balance/public/p-1", R"({"code":12000,"balance":{"rolls":7,"tokens":3}})");
    player->GetBalance();
    Settle();
    Answer("/balance/public/p-1", "");
    player->GetBalance();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"inventory", "balance", "balance"}));
    EXPECT_EQ(player->GetRollsBalance(), 7);
    // A balance that matches the price exactly is enough: 7 rolls pay for 7, while 3 tokens do not
    // pay for 4.
    EXPECT_TRUE(player->CanAffordRolls(7));
    EXPECT_FALSE(player->CanAffordTokens(4));
}

TEST_F(BalanceTest, FreeDailyRollsClaimAndDismissal) {
    Record(player->OnUpdatePlayerInventory, "inventory");
    Record(player->OnCollectDailyRewardComplete, "collected");
    Record(player->OnDismissFreeDailyRollsComplete, "dismissed");
    Answer("/freedailyrolls/public/update", R"({"code":200,"freeDailyRolls":{"streakDays":2},
        "reward":{"currencyCode":"ROLLS","amount":10},"balance":{"rolls":60}})");
    player->UpdateFreeDailyRolls();
    Settle();
    EXPECT_EQ(player->freeDailyRollsValue, 10);
    EXPECT_EQ(player->freeDailyRolls->streakDays, 2);
    Answer("/freedailyrolls/public/dismiss", R"({"code":200,"freeDailyRolls":{"streakDays":0}})");
    player->DismissFreeDailyRolls();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"inventory", "collected", "dismissed"}));
    EXPECT_EQ(player->freeDailyRolls->streakDays, 0);
}

TEST_F(BalanceTest, MultiplierUnlockRunsItsCallbackOnce) {
    int calls = 0;
    Answer("/userappstatus",
           R"({"code":13000,"userAppStatus":{"multiplierUnlocked":true,"onBoardingStep":"NORMAL_FLOW"}})");
    player->UnlockDiceRollMultiplier([&] { ++calls; });
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(player->IsRollMultiplierUnlocked());
    // The callback is dropped after its run, so a later unlock cannot run it again.
    EXPECT_FALSE(player->OnMultiplierUnlockComplete);
    Answer("/userappstatus", "");
    player->UnlockDiceRollMultiplier([&] { ++calls; });
    Settle();
    EXPECT_EQ(calls, 2) << "an empty answer still lets the caller go on";
}

TEST_F(BalanceTest, AppStatusIsReplacedAndAnnounced) {
    Record(player->OnGetUserAppStatusComplete, "status");
    Answer("/userappstatus/p-1", R"({"code":13000,"userAppStatus":{"onBoardingStep":"ROLL_1_STEP"}})");
    player->GetUserAppStatus();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"status"}));
    EXPECT_EQ(player->userAppStatus->onBoardingStep, std::optional<std::string>("ROLL_1_STEP"));
}

}  // namespace
