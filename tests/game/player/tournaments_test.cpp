/*
 * Checks the Crown and Royale tournament tiers: when an ended period calls for new data, how its
 * prizes and leaderboards are loaded, and where a collected prize goes. The Tournaments fixture
 * holds the device clock at kNow, which makes ages in seconds exact. Tests queue answers, call the
 * player, then Settle, and count the events raised. The load after a period end is a chain, from
 * unclaimed prizes to the Royale leaderboard, the basic one and the completion event, and an empty
 * answer along the way must still end it.
 */
#include <gtest/gtest.h>

#include "engine/core/device_clock.h"
#include "tests/game/player/economy_fixture.h"

using nlohmann::json;
using TournamentType = GlobalEnums::TournamentType;

namespace {

// In seconds, like the end times and request times of the tournaments. The device clock takes
// milliseconds, hence the factor of 1000 in SetUp.
constexpr int64_t kNow = 1700000000;

// Builds prizes in the form the server sends them, for use inside queued answers.
json Rewards(std::initializer_list<std::pair<const char*, int>> rewards) {
    json list = json::array();
    for (auto [code, amount] : rewards) list.push_back({{"currencyCode", code}, {"amount", amount}});
    return list;
}
// Builds the same pairs as the records the player keeps, for tests that start with prizes already
// loaded.
std::vector<RewardResultData> RewardList(std::initializer_list<std::pair<const char*, int>> rewards) {
    std::vector<RewardResultData> list;
    for (auto [code, amount] : rewards) {
        RewardResultData reward;
        reward.currencyCode = code;
        reward.amount = amount;
        list.push_back(reward);
    }
    return list;
}

class Tournaments : public testsupport::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        engine::DeviceClock::Set(kNow * 1000);
    }
    void TearDown() override {
        // The clock setting is shared by the whole process, so it is given back here. Otherwise
        // the tests that follow would run with time standing still.
        engine::DeviceClock::UseSystemClock();
        EconomyFixture::TearDown();
    }
    // Fills both tiers' settings, since the reset check says no when one is missing.
    void SetPeriods(int64_t crownEnd, int64_t royaleEnd) {
        player->crownTournamentSettingsData = CrownTournamentSettingsData{};
        player->crownTournamentSettingsData->endTime = crownEnd;
        player->crownRoyaleSettingsData = CrownRoyaleSettingsData{};
        player->crownRoyaleSettingsData->endTime = royaleEnd;
    }
};

struct ResetCase {
    const char* name;
    // Positive values lie in the past and negative ones in the future: -3600 becomes kNow + 3600,
    // a period with an hour left to run.
    int64_t crownEndAgo;  // seconds before now
    int64_t royaleEndAgo;
    int64_t lastRequestAgo;
    bool expected;
};

class TournamentResetTest : public Tournaments, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(TournamentResetTest, FiresAMinuteAfterAPeriodEndAtMostOnceAMinute) {
    const auto& c = GetParam();
    SetPeriods(kNow - c.crownEndAgo, kNow - c.royaleEndAgo);
    player->getTournamentDataLastRequestTime = kNow - c.lastRequestAgo;
    // Two ages must both be over 60 seconds: that of a period end, on either tier, and that of the
    // last request.
    EXPECT_EQ(player->CheckTournamentReset(), c.expected);
}

// The limits are strict: 61 passes and exactly 60 does not, for the period end as well as for the
// last request. In neverAsked the age equals kNow, which makes the stored request time 0.
INSTANTIATE_TEST_SUITE_P(Cases, TournamentResetTest,
                         ::testing::Values(ResetCase{"crownEndedLongAgo", 61, -3600, 61, true},
                                           ResetCase{"askedHalfAMinuteAgo", 61, -3600, 30, false},
                                           ResetCase{"askedExactlyAMinuteAgo", 61, -3600, 60, false},
                                           ResetCase{"crownEndedAMinuteAgo", 60, -3600, 61, false},
                                           ResetCase{"royaleEnded", -3600, 120, 61, true},
                                           ResetCase{"neverAsked", 61, 61, kNow, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tournaments, ResetTestNeedsBothTiersSettings) {
    SetPeriods(kNow - 600, kNow - 600);
    // The Crown period ended ten minutes ago, long enough to count by itself, yet without the
    // Royale settings the answer must be no.
    player->crownRoyaleSettingsData.reset();
    EXPECT_FALSE(player->CheckTournamentReset());
}

TEST_F(Tournaments, TournamentDataStampsTheRequestAndAResetOnEitherTierClearsIt) {
    // One settings object serves both tiers: basicEndTime goes to the Crown settings and
    // royalEndTime to the Royale settings.
    const json settings = {
        {"basicEndTime", kNow + 10}, {"royalEndTime", kNow + 20}, {"superCrownCrownsMax", 9}};
    auto done = Count(player->OnGetUserTournamentDataComplete);
    Answer("/tournament/common/p-1", {{"code", 200},
                                      {"tournamentData",
                                       {{"tournamentSettings", settings},
                                        {"basicTournamentStatus", {{"reset", false}}},
                                        {"royaleTournamentStatus", {{"reset", true}}}}}});
    player->GetUserTournamentData();
    // The time is stamped when the request is sent, before an answer arrives, so that repeated
    // checks in between don't ask again.
    EXPECT_EQ(player->getTournamentDataLastRequestTime, kNow);
    Settle();
    EXPECT_EQ(*done, 1);
    // Back at 0, the stamp no longer holds off the next reset check, whose last request then looks
    // far more than a minute old.
    EXPECT_EQ(player->getTournamentDataLastRequestTime, 0) << "the Royale tier was rolled over";
    EXPECT_EQ(player->crownTournamentSettingsData->endTime, kNow + 10);
    EXPECT_EQ(player->crownRoyaleSettingsData->endTime, kNow + 20);
    EXPECT_FALSE(player->commonTournamentSettingsData) << "the common settings come with the game data only";

    // This answer carries a reset for Royale but no Crown status at all, so the stamp must stay.
    Answer("/tournament/common/p-1",
           {{"code", 200}, {"tournamentData", {{"royaleTournamentStatus", {{"reset", true}}}}}});
    player->GetUserTournamentData();
    Settle();
    EXPECT_EQ(player->getTournamentDataLastRequestTime, kNow) << "a reset counts only with both statuses";
    // The first answer had brought a Crown status. An answer without one leaves none behind.
    EXPECT_FALSE(player->crownTournamentStatusData);
}

struct FlowCase {
    const char* name;
    json basicRewards;
    json royaleRewards;
    // The tiers whose ended leaderboards must be asked for, in the order of the requests.
    std::vector<std::string> leaderboardCalls;
};

class PeriodEndLoad : public Tournaments, public ::testing::WithParamInterface<FlowCase> {
protected:
    // Matching the end of the URL keeps out requests for the running leaderboards, which lack the
    // "/previous" part.
    std::vector<std::string> LeaderboardCalls() const {
        std::vector<std::string> calls;
        for (const auto& request : fake->Requests())
            for (const char* tier : {"basic", "royale"})
                if (request.url.ends_with(std::string("/tournament/") + tier + "/leaderboard/previous"))
                    calls.push_back(tier);
        return calls;
    }
};

TEST_P(PeriodEndLoad, FetchesTheEndedLeaderboardsOfTheTiersWithPrizes) {
    const auto& c = GetParam();
    auto complete = Count(player->OnTournamentResetApiFlowComplete);
    auto unclaimed = Count(player->OnGetTournamentUnclaimedPrizeComplete);
    // Three old entries are put in so that emptying the list can be seen.
    player->previousCrownTournamentLeaderboard = std::vector<CrownTournamentLeaderboardEntryData>(3);
    Answer("/tournament/common/unclaimed/p-1",
           {{"code", 200}, {"basicRewards", c.basicRewards}, {"royaleRewards", c.royaleRewards}});
    // Both tiers have an answer queued in every case, so a needless fetch would show up in the
    // list of calls. The two shapes differ: Royale nests the player's rank in currentUser, while
    // the basic tier sends it as currentUserRank.
    Answer("/tournament/royale/leaderboard/previous",
           {{"code", 200}, {"leaderboard", json::array({{{"rank", 1}}})}, {"currentUser", {{"rank", 4}}}});
    Answer("/tournament/basic/leaderboard/previous",
           {{"code", 200},
            {"leaderboard", json::array({{{"rank", 1}}, {{"rank", 2}}})},
            {"currentUserRank", 2}});
    player->StartTournamentResetApiFlow();
    // The flag goes up within the call, before an answer has come, and comes down together with
    // the completion event.
    EXPECT_TRUE(player->tournamentResetApiFlowStarted);
    Settle(20);
    EXPECT_EQ(LeaderboardCalls(), c.leaderboardCalls);
    EXPECT_EQ(*unclaimed, 1);
    EXPECT_EQ(*complete, 1);
    EXPECT_FALSE(player->tournamentResetApiFlowStarted);
    // With no prizes no leaderboard is fetched, so nothing refills the list and the three old
    // entries must be gone.
    if (c.leaderboardCalls.empty()) {
        EXPECT_TRUE(player->previousCrownTournamentLeaderboard->empty()) << "emptied when the load starts";
    }
    if (std::find(c.leaderboardCalls.begin(), c.leaderboardCalls.end(), "basic") !=
        c.leaderboardCalls.end()) {
        EXPECT_EQ(player->previousCrownTournamentLeaderboardCurrentUserRank, 2);
    }
}

// A tier's leaderboard is fetched just when its list of prizes is not empty. With prizes on both,
// Royale comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodEndLoad,
    ::testing::Values(FlowCase{"none", json::array(), json::array(), {}},
                      FlowCase{"royaleOnly", json::array(), Rewards({{"ATM_CASH", 900}}), {"royale"}},
                      FlowCase{"crownOnly", Rewards({{"ROLLS", 10}}), json::array(), {"basic"}},
                      FlowCase{
                          "both", Rewards({{"ROLLS", 10}}), Rewards({{"TOKENS", 5}}), {"royale", "basic"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tournaments, AnEmptyUnclaimedAnswerEndsTheLoadWithNothingShownAsWon) {
    player->crownTournamentRewards = RewardList({{"ATM_CASH", 5000}});  // the last period's, already shown
    auto complete = Count(player->OnTournamentResetApiFlowComplete);
    auto unclaimed = Count(player->OnGetTournamentUnclaimedPrizeComplete);
    AnswerEmpty("/tournament/common/unclaimed/p-1");
    player->StartTournamentResetApiFlow();
    Settle();
    // Listeners hear of the empty answer too, once each, so a screen waiting for either event can
    // go on.
    EXPECT_EQ(*unclaimed, 1);
    EXPECT_EQ(*complete, 1);
    EXPECT_FALSE(player->tournamentResetApiFlowStarted);
    // Had the old list survived, the 5000 of the last period would be presented as a new win.
    EXPECT_EQ(player->GetAmountFromCrownTournamentRewards("ATM_CASH"), 0);
    EXPECT_EQ(fake->CountRequests("/leaderboard/previous"), 0u);
}

TEST_F(Tournaments, AnEmptyLeaderboardAnswerEndsTheLoadInsteadOfLeavingItRunning) {
    auto complete = Count(player->OnTournamentResetApiFlowComplete);
    Answer("/tournament/common/unclaimed/p-1", {{"code", 200},
                                                {"basicRewards", Rewards({{"ROLLS", 10}})},
                                                {"royaleRewards", Rewards({{"TOKENS", 5}})}});
    // Royale is asked first. Its empty answer breaks the chain, so the basic leaderboard is not
    // asked for although there is a Crown prize.
    AnswerEmpty("/tournament/royale/leaderboard/previous");
    player->StartTournamentResetApiFlow();
    Settle();
    EXPECT_EQ(*complete, 1);
    EXPECT_FALSE(player->tournamentResetApiFlowStarted);
    EXPECT_EQ(player->GetAmountFromCrownTournamentRewards("ROLLS"), 10) << "the prizes that did arrive stay";
    EXPECT_EQ(fake->CountRequests("/tournament/basic/leaderboard/previous"), 0u);
}

// One row gives a tier and its prizes, and says whether collecting opens the redeem popup or sends
// a claim. An empty claimPath together with an empty popupType means that neither happens.
struct RoutingCase {
    const char* name;
    TournamentType type;
    std::vector<std::pair<const char*, int>> rewards;
    // Empty: claimed directly, at this path.
    std::string popupType;
    std::string extraInfo;
    std::string claimPath;
    PropertyTable tracked;
};

class PrizeRouting : public Tournaments, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(PrizeRouting, CashAndGiftCardsGoToTheRedeemPopupTheRestIsClaimed) {
    const auto& c = GetParam();
    auto list = std::vector<RewardResultData>();
    // RewardList takes a braced list, which can't be made from a vector, so the records are built
    // one pair at a time.
    for (auto [code, amount] : c.rewards) list.push_back(RewardList({{code, amount}})[0]);
    (c.type == TournamentType::ROYALE ? player->crownRoyaleRewards : player->crownTournamentRewards) = list;
    player->ClaimTournamentRewards(c.type);
    Settle();
    const char* eventName = c.type == TournamentType::ROYALE ? "Crown Royale Rewards Collect"
                                                             : "Crown Tournament Rewards Collect";
    // The NONE row has its cash placed in the Crown list by the assignment above, so treating NONE
    // as Crown would open the popup and track an event.
    if (c.type == TournamentType::NONE) {
        EXPECT_TRUE(Tracked("Crown Royale Rewards Collect").empty());
        EXPECT_TRUE(Tracked("Crown Tournament Rewards Collect").empty());
    } else {
        ASSERT_EQ(Tracked(eventName).size(), 1u);
        EXPECT_EQ(Tracked(eventName)[0], c.tracked);
    }
    if (!c.popupType.empty()) {
        EXPECT_EQ(ui->CurrentPopupId(), GlobalEnums::UIPopupId::ATMCashoutRedeemPopup);
        ASSERT_TRUE(player->cashoutRewardData);
        EXPECT_EQ(player->cashoutRewardData->type, c.popupType);
        EXPECT_EQ(player->cashoutRewardData->extraInfo, c.extraInfo);
        // Opening the redeem popup must not claim the prize at the same time.
        EXPECT_EQ(fake->CountRequests("/claim"), 0u);
    } else {
        EXPECT_NE(ui->CurrentPopupId(), GlobalEnums::UIPopupId::ATMCashoutRedeemPopup);
        // Counting claims on any path first, and then on the expected one, shows that the other
        // tier was not claimed as well.
        EXPECT_EQ(fake->CountRequests("/claim"), c.claimPath.empty() ? 0u : 1u);
        if (!c.claimPath.empty()) {
            EXPECT_EQ(fake->CountRequests(c.claimPath), 1u);
        }
    }
}

// The tracked table has five entries, with 0 for a currency that was not won. {ROLLS, 100} and
// {ATM_ENERGY, 2} become Collected(0, 100, 0, 2, 0).
PropertyTable Collected(int64_t cash, int64_t rolls, int64_t tokens, int64_t energy, int64_t giftCard) {
    return {{"Cash", cash},
            {"Rolls", rolls},
            {"Tokens", tokens},
            {"ATM Energy", energy},
            {"Gift Card", giftCard}};
}

// One cash or gift card prize sends the whole list to the popup: in crownCash the 100 rolls beside
// the cash cause no claim of their own, yet they are tracked.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrizeRouting,
    ::testing::Values(RoutingCase{"crownCash",
                                  TournamentType::CROWN,
                                  {{"ATM_CASH", 5000}, {"ROLLS", 100}},
                                  "ATM_CASH_PCT",
                                  "CROWN_JACKPOT_WINNER",
                                  "",
                                  Collected(5000, 100, 0, 0, 0)},
                      RoutingCase{"royaleCash",
                                  TournamentType::ROYALE,
                                  {{"ATM_CASH", 700}},
                                  "ATM_CASH_PCT",
                                  "ROYALE_JACKPOT_WINNER",
                                  "",
                                  Collected(700, 0, 0, 0, 0)},
                      RoutingCase{"crownGiftCard",
                                  TournamentType::CROWN,
                                  {{"GIFT_CARD", 25}},
                                  "GIFT_CARD",
                                  "CROWN_GIFTCARD_WINNER",
                                  "",
                                  Collected(0, 0, 0, 0, 25)},
                      RoutingCase{"royaleGiftCard",
                                  TournamentType::ROYALE,
                                  {{"GIFT_CARD", 10}, {"TOKENS", 3}},
                                  "GIFT_CARD",
                                  "CROWN_GIFTCARD_WINNER",
                                  "",
                                  Collected(0, 0, 3, 0, 10)},
                      RoutingCase{"crownRolls",
                                  TournamentType::CROWN,
                                  {{"ROLLS", 100}, {"ATM_ENERGY", 2}},
                                  "",
                                  "",
                                  "/tournament/basic/claim",
                                  Collected(0, 100, 0, 2, 0)},
                      RoutingCase{"royaleTokens",
                                  TournamentType::ROYALE,
                                  {{"TOKENS", 50}},
                                  "",
                                  "",
                                  "/tournament/royale/claim",
                                  Collected(0, 0, 50, 0, 0)},
                      RoutingCase{"none", TournamentType::NONE, {{"ATM_CASH", 50}}, "", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tournaments, AClaimAnswerStoresTheBalanceAndTheCashOrder) {
    auto done = Count(player->OnClaimCrownRoyalePrizeComplete);
    Answer(
        "/tournament/royale/claim",
        {{"code", 200}, {"balance", BalanceJson(40)}, {"orderCash", {{"createdAt", 12}, {"amount", 2500}}}});
    player->ClaimCrownRoyalePrize();
    Settle();
    EXPECT_EQ(*done, 1);
    EXPECT_EQ(player->playerData.balance.rolls, 40);
    // The order in the answer becomes the selected one, so a view of it can open without another
    // request.
    EXPECT_EQ(player->selectedCashOrderItemData->amount, 2500);
}

TEST_F(Tournaments, RewardLookupsMatchTheCodeExactly) {
    // Two entries share a code to show that the lookup returns the first, 100, and not the sum of
    // 107.
    player->crownTournamentRewards = RewardList({{"ROLLS", 100}, {"ROLLS", 7}});
    player->crownRoyaleRewards = RewardList({{"TOKENS", 5}});
    EXPECT_EQ(player->GetAmountFromTournamentEventRewards("ROLLS", TournamentType::CROWN), 100)
        << "the first one";
    EXPECT_EQ(player->GetAmountFromTournamentEventRewards("ROLLS", TournamentType::NONE), 0);
    EXPECT_EQ(player->GetAmountFromTournamentEventRewards("rolls", TournamentType::CROWN), 0);
    EXPECT_EQ(player->GetAmountFromTournamentEventRewards("TOKENS", TournamentType::ROYALE), 5);
    EXPECT_EQ(PlayerManager::GetExtraInfo(TournamentType::NONE), "");
}

TEST_F(Tournaments, RunningLeaderboardsCopyAPlacedRankIntoTheStatus) {
    // Both tiers start at rank 9, a value neither answer contains, so a kept rank and a copied one
    // can be told apart.
    player->crownTournamentStatusData = CrownTournamentStatusData{};
    player->crownTournamentStatusData->userLeaderboardRank = 9;
    player->crownRoyaleStatusData = CrownRoyaleStatusData{};
    player->crownRoyaleStatusData->userLeaderboardRank = 9;
    // Rank 0 stands for a player without a place and must not overwrite the 9, whereas the 3 in
    // the Royale answer below must.
    Answer("/tournament/basic/leaderboard",
           {{"code", 200}, {"leaderboard", json::array()}, {"currentUserRank", 0}});
    Answer("/tournament/royale/leaderboard",
           {{"code", 200}, {"leaderboard", json::array({{{"rank", 1}}})}, {"currentUser", {{"rank", 3}}}});
    player->GetCrownTournamentCurrentLeaderboard();
    player->GetCrownRoyaleCurrentLeaderboard();
    Settle();
    EXPECT_EQ(player->crownTournamentStatusData->userLeaderboardRank, 9)
        << "an unranked answer keeps the rank";
    EXPECT_EQ(player->crownRoyaleStatusData->userLeaderboardRank, 3);
    EXPECT_EQ(player->currentCrownRoyaleLeaderboard->size(), 1u);
}

}  // namespace
