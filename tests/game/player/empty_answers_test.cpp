// The prize, attack and competition operations that a screen or a session waits on: an answer
// without content stores nothing and raises nothing, and the server-error popup offers to send the
// request again, so the waiting caller is not left hanging.
#include <gtest/gtest.h>

#include "tests/game/player/economy_fixture.h"

using nlohmann::json;

namespace {

// One operation and the event that must stay silent when its answer is empty. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores. The
// URL part both directs the empty answer to the request and counts the requests sent.
struct EmptyCase {
    const char* name;
    const char* urlPart;
    std::function<void(PlayerManager&)> call;
    // A function instead of a reference to the event, because the rows are built when the tests
    // are registered, before a fixture has a player manager.
    std::function<engine::Event<>&(PlayerManager&)> completion;
};

class EmptyAnswer : public testsupport::EconomyFixture, public ::testing::WithParamInterface<EmptyCase> {};
// Kept apart from the table because the expectation is the reverse: here the completion must be
// raised.
class EmptyCashoutAnswer : public testsupport::EconomyFixture {};

TEST_P(EmptyAnswer, ShowsTheServerErrorAndRaisesNothing) {
    const auto& c = GetParam();
    // Some rows need state before they can send: the attackThrow row expects atk-1 in its path,
    // and the tourneyRefund row needs a selected entry. It is set up for every row, which keeps
    // the table free of special cases.
    ATMAttackMinigameSessionData attack;
    attack.attackMinigameId = "atk-1";
    player->StartAttackMinigameSession(attack);
    player->selectedRefundableTourneyHistoryData = TourneyHistoryData{};
    player->selectedRefundableTourneyHistoryData->eventId = "e-1";
    // A copy, so that a change made by the answer would show in the comparison below.
    const Balance before = player->playerData.balance;
    // Both counters are attached before the call, so a raise during the call is counted too. The
    // inventory counter would reveal an answer handled as if it carried a balance.
    auto raised = Count(c.completion(*player));
    auto inventory = Count(player->OnUpdatePlayerInventory);
    AnswerEmpty(c.urlPart);
    c.call(*player);
    Settle();
    // Shows that the request really went out, since silent events would prove nothing otherwise,
    // and that it was not repeated without the player's consent.
    ASSERT_EQ(fake->CountRequests(c.urlPart), 1u);
    EXPECT_EQ(*raised, 0);
    EXPECT_EQ(*inventory, 0);
    EXPECT_EQ(player->playerData.balance.rolls, before.rolls);
    EXPECT_TRUE(ShownErrorPopup()) << "the caller can send it again";
}

// The cash-out's scene waits for its prize: an empty answer clears it and says so, and the scene
// reports the error and leaves.
TEST_F(EmptyCashoutAnswer, ClearsThePrizeAndRaisesTheCompletion) {
    // An old prize is put in place first; without it the check that the prize is cleared would
    // pass even if nothing were done.
    CashoutRewardData stale;
    stale.type = "TOKENS";
    player->cashoutRewardData = stale;
    auto raised = Count(player->OnCollectCashoutMinigameRewardComplete);
    AnswerEmpty("/v1/cashout");
    player->CollectCashoutMinigameReward();
    Settle();
    EXPECT_EQ(*raised, 1);
    EXPECT_FALSE(player->cashoutRewardData);
    // The completion has already released the scene, so a request held for the player as well
    // would leave the same failure handled twice.
    EXPECT_FALSE(network->Recovery().AwaitsPlayer()) << "nothing held for a re-send";
}

using PM = PlayerManager;

// A row names the event its caller waits on, which need not match the operation's name: redeem and
// refundOrder watch the order history event, and claimOrder watches the membership card event. URL
// parts match as substrings, so /reward/order also fits the claim and refund paths; that causes no
// mix-up because each row runs in a fresh fixture and makes one call. Paths with p-1 rely on the
// player id set by EconomyFixture.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyAnswer,
    ::testing::Values(
        EmptyCase{"rewardsList", "/reward/available", [](PM& p) { p.GetRewardsList(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetRewardsListComplete; }},
        EmptyCase{"redeem", "/reward/order", [](PM& p) { p.RedeemReward("gc-1"); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetOrderHistoryComplete; }},
        EmptyCase{"claimOrder", "/reward/order/claim", [](PM& p) { p.ClaimReward("r-1"); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetMembershipCardComplete; }},
        EmptyCase{"refundOrder", "/reward/order/refund", [](PM& p) { p.RefundReward("r-1"); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetOrderHistoryComplete; }},
        EmptyCase{"orderHistory", "/reward/order/p-1", [](PM& p) { p.GetOrderHistory(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetOrderHistoryComplete; }},
        EmptyCase{"payPalClaim", "/cashout/claim", [](PM& p) { p.PayPalClaim(1); },
                  [](PM& p) -> engine::Event<>& { return p.OnPayPalClaimComplete; }},
        EmptyCase{"card", "/puzzle/p-1", [](PM& p) { p.GetMembershipCard(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetMembershipCardComplete; }},
        EmptyCase{"cashoutRedeem", "/cashout/redemption",
                  [](PM& p) { p.CollectCashoutMinigameRedeem("a@b.test"); },
                  [](PM& p) -> engine::Event<>& { return p.OnCollectCashoutMinigameRedeemComplete; }},
        EmptyCase{"varnel", "/uservarnel/p-1", [](PM& p) { p.GetVarnel(); },
                  [](PM& p) -> engine::Event<>& { return p.OnRetrieveVarnelComplete; }},
        EmptyCase{"attackThrow", "/minigame/attack/atk-1", [](PM& p) { p.UpdateATMAttackMinigame(true); },
                  [](PM& p) -> engine::Event<>& { return p.OnUpdateATMAttackMinigameComplete; }},
        EmptyCase{"attacks", "/revenge/p-1", [](PM& p) { p.GetAttacksList(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetAttacksListComplete; }},
        EmptyCase{"revenge", "/v1/revenge", [](PM& p) { p.StartRevenge("a-1"); },
                  [](PM& p) -> engine::Event<>& { return p.OnRevengeStartComplete; }},
        EmptyCase{"tournamentData", "/tournament/common/p-1", [](PM& p) { p.GetUserTournamentData(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetUserTournamentDataComplete; }},
        EmptyCase{"crownClaim", "/tournament/basic/claim", [](PM& p) { p.ClaimCrownTournamentPrize(); },
                  [](PM& p) -> engine::Event<>& { return p.OnClaimCrownTournamentPrizeComplete; }},
        EmptyCase{"royaleWinners", "/tournament/royale/winners", [](PM& p) { p.GetCrownRoyaleWinners(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetCrownRoyaleWinnersComplete; }},
        EmptyCase{"tourneyTemplates", "/tourney/templates/p-1", [](PM& p) { p.GetAvailableTourneys(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetAvailableTourneysComplete; }},
        EmptyCase{"join", "/tourney/join", [](PM& p) { p.JoinTourney("t-1", false); },
                  [](PM& p) -> engine::Event<>& { return p.OnJoinTourneyComplete; }},
        EmptyCase{"sessionUpdate", "/tourney/session/update", [](PM& p) { p.UpdatePlayerTourneySession(); },
                  [](PM& p) -> engine::Event<>& { return p.OnUpdatePlayerTourneySessionComplete; }},
        EmptyCase{"sessionEnd", "/tourney/session/end", [](PM& p) { p.EndPlayerTourneySession(); },
                  [](PM& p) -> engine::Event<>& { return p.OnEndPlayerTourneySessionComplete; }},
        EmptyCase{"tourneyHistory", "/tourney/p-1", [](PM& p) { p.GetTourneyHistory(); },
                  [](PM& p) -> engine::Event<>& { return p.OnGetTourneyHistory; }},
        EmptyCase{"tourneyClaim", "/tourney/claim", [](PM& p) { p.ClaimTourneyPrize("e-1"); },
                  [](PM& p) -> engine::Event<>& { return p.OnClaimTourneyPrizeComplete; }},
        EmptyCase{"tourneyRefund", "/tourney/session/refund", [](PM& p) { p.RefundPlayerTourneyEntryFee(); },
                  [](PM& p) -> engine::Event<>& { return p.OnRefundPlayerTourneyEntryFeeComplete; }}),
    [](const auto& info) { return std::string(info.param.name); });

// No table here, since the test follows a single request through the popup to its second answer.
class EmptyJoin : public testsupport::EconomyFixture {};

// Follows the recovery to its end: the empty answer brings up the popup, its button sends the join
// again, and the full answer then completes it.
TEST_F(EmptyJoin, CanBeSentAgainFromThePopup) {
    auto joined = Count(player->OnJoinTourneyComplete);
    // Two answers are queued for the same URL part, and their order matters: the first send gets
    // the empty one, the re-send the one with the session.
    AnswerEmpty("/tourney/join");
    Answer("/tourney/join",
           {{"code", 200}, {"balance", BalanceJson(4)}, {"userSession", {{"instanceId", "e-1"}}}});
    player->JoinTourney("t-1", false);
    Settle();
    auto* popup = ShownErrorPopup();
    // Fatal, because the popup is used right after.
    ASSERT_TRUE(popup);
    // Stands for the player's tap; JoinTourney is not called a second time by the test.
    popup->OnActionButton();
    Settle();
    EXPECT_EQ(fake->CountRequests("/tourney/join"), 2u);
    // Two requests but one completion: the empty answer raised nothing and the re-send raised the
    // event for the caller that was still waiting.
    EXPECT_EQ(*joined, 1);
    EXPECT_EQ(player->playerTourneySessionData->instanceId, "e-1");
}

}  // namespace
