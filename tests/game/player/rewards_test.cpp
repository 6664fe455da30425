/*
 * Tests the reward shop from the player's side: catalogue, order history, claim, refund,
 * redemption, PayPal, the membership card and cashout. Each test queues JSON replies by URL part,
 * calls a player method and settles the exchange; it then compares counted events, cached lists,
 * the visible screen or popup, tracked analytics and the body that was sent. Card and GiftOrder
 * build the reply fragments that many tests share. Several calls start a history refresh of their
 * own, so some tests count those follow-up requests as well.
 */
#include <gtest/gtest.h>

#include "engine/core/device_clock.h"
#include "tests/game/player/economy_fixture.h"

using nlohmann::json;
using UIScreenId = GlobalEnums::UIScreenId;
using UIPopupId = GlobalEnums::UIPopupId;

namespace {

class Rewards : public testsupport::EconomyFixture {
protected:
    // Builds a card as the server sends it. In these tests status 2 is a revealed card and 1 a
    // mystery box; the expiry is 0 unless given.
    static json Card(int status, std::vector<int> pieces, int64_t expires = 0) {
        return {{"expirationDate", expires}, {"cardHolderStatus", status}, {"collectedPiecesSet", pieces}};
    }
    // The credentials go with every order built here, so a test can check that the PIN survives
    // parsing and caching.
    static json GiftOrder(const std::string& ref, int status) {
        return {{"rewardId", "gc-1"},
                {"externalRefId", ref},
                {"status", status},
                {"rewardName", "Card"},
                {"credentials", {{"PIN", "1234"}}}};
    }
};

// One catalogue reply and the ids expected from it; the name also becomes the test's suffix.
struct CatalogCase {
    const char* name;
    bool storeOpen;
    bool withCatalog;
    std::vector<std::string> expectedIds;
};

class RewardsCatalog : public Rewards, public ::testing::WithParamInterface<CatalogCase> {};

TEST_P(RewardsCatalog, IsSortedByTokenPriceOnlyWhileTheStoreIsOpen) {
    const auto& c = GetParam();
    json reply = {{"code", 200}, {"storeOpen", c.storeOpen}, {"paypalImageURL", "https://img.test/pp.png"}};
    // The prices arrive as 1000, 500, 2500 for b, a, c, so the expected a, b, c can only come from
    // sorting by price.
    if (c.withCatalog)
        reply["catalog"] = json::array({{{"rewardId", "b"}, {"prizeAmount", 1000}},
                                        {{"rewardId", "a"}, {"prizeAmount", 500}},
                                        {{"rewardId", "c"}, {"prizeAmount", 2500}}});
    // Starts with one old entry, so the cases that expect no ids also prove that a stale catalogue
    // is cleared.
    player->rewardsList = std::vector<RewardData>(1);  // an earlier catalogue
    auto done = Count(player->OnGetRewardsListComplete);
    Answer("/reward/available", reply);
    player->GetRewardsList();
    Settle();
    EXPECT_EQ(*done, 1);
    EXPECT_EQ(player->StoreOpen, c.storeOpen);
    EXPECT_EQ(player->paypalImageURL, "https://img.test/pp.png");
    std::vector<std::string> ids;
    // An entry without an id counts as "", so a leftover one would make the list differ from an
    // empty one.
    for (const auto& reward : *player->rewardsList) ids.push_back(reward.rewardId.value_or(""));
    EXPECT_EQ(ids, c.expectedIds);
    // Only the open store with a catalogue has entries to look up. The lookup is case-sensitive:
    // "c" is found, "C" is not.
    if (!ids.empty()) {
        EXPECT_EQ(player->GetRewardData("c")->prizeAmount, 2500);
        EXPECT_FALSE(player->GetRewardData("C"));
    }
}

// GoogleTest builds the test names from the last argument, so the case names hold only letters and
// must differ.
INSTANTIATE_TEST_SUITE_P(Cases, RewardsCatalog,
                         ::testing::Values(CatalogCase{"open", true, true, {"a", "b", "c"}},
                                           CatalogCase{"closed", false, true, {}},
                                           CatalogCase{"openWithoutCatalog", true, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rewards, OrderHistoryReplacesOnlyTheListsItCarriesAndKeepsTheCredentials) {
    // The cached sizes differ, one gift card order and two cash orders, so the checks can tell
    // which list was replaced: cash goes from 2 to 1, gift cards stay at 1.
    player->giftCardOrderHistoryList = std::vector<Order>{Order{}};
    player->cashOrderHistoryList = std::vector<CashOrderData>{CashOrderData{}, CashOrderData{}};
    Answer("/reward/order/p-1",
           {{"code", 200}, {"cashOrders", json::array({{{"createdAt", 7}, {"amount", 500}}})}});
    player->GetOrderHistory();
    Settle();
    EXPECT_EQ(player->giftCardOrderHistoryList->size(), 1u) << "an absent list keeps the cached one";
    ASSERT_EQ(player->cashOrderHistoryList->size(), 1u);
    EXPECT_EQ((*player->cashOrderHistoryList)[0].createdAt, 7);

    // Now the other way round: gift card orders are sent and the cash list is null. The gift card
    // count is 1 before and after, so the PIN is what proves the replacement.
    Answer("/reward/order/p-1",
           {{"code", 200}, {"orders", json::array({GiftOrder("r-1", 1)})}, {"cashOrders", nullptr}});
    player->GetOrderHistory();
    Settle();
    ASSERT_EQ(player->giftCardOrderHistoryList->size(), 1u);
    EXPECT_EQ((*player->giftCardOrderHistoryList)[0].credentials.at("PIN"), "1234");
    EXPECT_EQ(player->cashOrderHistoryList->size(), 1u) << "a null list is skipped";
}

TEST_F(Rewards, ClaimShowsTheOrderWithItsCredentialsThenRefreshesTheHistory) {
    // The order screens come with the rewards screens; plain ones stand in for them here.
    AddBareScreen(GlobalEnums::UIScreenId::OrderHistory);
    AddBareScreen(GlobalEnums::UIScreenId::OrderDetail);
    // The claim begins on the history screen, so ending on the detail screen shows that it
    // navigates by itself.
    ui->ShowScreen(UIScreenId::OrderHistory, false, false);
    auto cardDone = Count(player->OnGetMembershipCardComplete);
    // Both replies are queued before the call, because the claim's own answer sets off the history
    // request.
    Answer("/reward/order/claim", {{"code", 200}, {"order", GiftOrder("r-1", 2)}, {"dto", Card(2, {1, 2})}});
    Answer("/reward/order/p-1", {{"code", 200}, {"orders", json::array()}});
    player->ClaimReward("r-1");
    // Read before Settle(), while the claim is still unanswered.
    ASSERT_EQ(Tracked("Clicked Claim").size(), 1u) << "tracked before the answer";
    EXPECT_EQ(Tracked("Clicked Claim")[0], (PropertyTable{{"Source", std::string("Order History")}}));
    Settle();
    EXPECT_EQ(LastBody("/reward/order/claim"), (json{{"uid", "p-1"}, {"externalRefId", "r-1"}}));
    EXPECT_EQ(*cardDone, 1);
    EXPECT_EQ(player->membershipCardData->collectedPiecesSet, (std::vector<int32_t>{1, 2}));
    // The refreshed history comes back empty, yet the selected order keeps its data: the detail
    // page does not depend on the cached list.
    ASSERT_TRUE(player->selectedGiftCardOrderItemData);
    EXPECT_EQ(player->selectedGiftCardOrderItemData->externalRefId, "r-1");
    EXPECT_EQ(player->selectedGiftCardOrderItemData->credentials.at("PIN"), "1234")
        << "the detail page shows the card's credentials right after the claim";
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::OrderDetail);
    EXPECT_EQ(fake->CountRequests("/reward/order/p-1"), 1u);
}

TEST_F(Rewards, ASignedOutPlayerSeesTheErrorPopupInsteadOfAnEmptyList) {
    player->playerCredentials.playerId.clear();
    auto listed = Count(player->OnGetRewardsListComplete);
    for (int call = 0; call < 2; ++call) {
        // Hides the popup from the previous pass, so each of the two calls has to show its own.
        ui->HidePopup(UIPopupId::ErrorPopup, false);
        if (call == 0)
            player->GetRewardsList();
        else
            player->GetOrderHistory();
        Settle();
        ASSERT_TRUE(ShownErrorPopup());
        EXPECT_EQ(ShownErrorPopup()->activeType, ErrorType::ServerError);
    }
    EXPECT_EQ(*listed, 0);
    EXPECT_TRUE(fake->Requests().empty()) << "nothing is sent without a player";
}

TEST_F(Rewards, RefundReplacesTheMatchingOrderAndAlwaysStoresBalanceAndCard) {
    // Default orders, told apart by reference only. Their default status is what the Sending check
    // below relies on for the untouched one.
    player->giftCardOrderHistoryList = std::vector<Order>(2);
    (*player->giftCardOrderHistoryList)[0].externalRefId = "r-0";
    (*player->giftCardOrderHistoryList)[1].externalRefId = "r-1";
    auto history = Count(player->OnGetOrderHistoryComplete);
    // The unknown order r-9 goes first and must change neither entry; r-1 then replaces the second
    // one where it stands.
    for (const char* ref : {"r-9", "r-1"}) {
        Answer("/reward/order/refund", {{"code", 200},
                                        {"order", GiftOrder(ref, 5)},
                                        {"balance", BalanceJson(3, 900)},
                                        {"cardPuzzle", Card(1, {})}});
        player->RefundReward(ref);
        Settle();
    }
    // The history event is raised for both refunds, also for the one that matched no order.
    EXPECT_EQ(*history, 2);
    const auto& orders = *player->giftCardOrderHistoryList;
    ASSERT_EQ(orders.size(), 2u) << "an unknown order adds nothing";
    EXPECT_EQ(orders[0].status, GlobalEnums::RewardStatus::Sending);
    EXPECT_EQ(orders[1].status, GlobalEnums::RewardStatus::Refunded) << "replaced in place";
    EXPECT_EQ(player->playerData.balance.tokens, 900);
    EXPECT_EQ(player->membershipCardData->cardHolderStatus,
              GlobalEnums::MembershipCardHolderStatus::MYSTERY_BOX);
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::OrderRefundedPopup);
}

TEST_F(Rewards, RedeemShowsTheHistoryOffersRateUsOnceAndTracksThePage) {
    // The order screens come with the rewards screens; plain ones stand in for them here.
    AddBareScreen(GlobalEnums::UIScreenId::OrderHistory);
    AddBareScreen(GlobalEnums::UIScreenId::OrderDetail);
    player->playerCredentials.playerRedeemEmail = "gift@example.test";
    // Redeems twice in one run: the second pass must again reach the history and track the page,
    // with the rate-us flag already set by then.
    for (int i = 0; i < 2; ++i) {
        Answer("/reward/order", {{"code", 200},
                                 {"order", GiftOrder("r-1", 0)},
                                 {"balance", BalanceJson(5, 100)},
                                 {"cardPuzzle", Card(2, {1, 2, 3, 4, 5, 6}, 99)}});
        player->RedeemReward("gc-1");
        Settle();
    }
    // The email is not an argument of RedeemReward; it comes from the stored credentials set
    // above.
    EXPECT_EQ(LastBody("/reward/order"),
              (json{{"uid", "p-1"}, {"email", "gift@example.test"}, {"rewardId", "gc-1"}}));
    EXPECT_EQ(player->playerData.balance.tokens, 100);
    EXPECT_EQ(player->membershipCardData->expirationDate, 99);
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::OrderHistory);
    EXPECT_TRUE(player->didShowRateUsThisSession);
    EXPECT_FALSE(player->CanShowRateUs()) << "the rate-us popup is offered once per app run";
    ASSERT_EQ(Tracked("Viewed Page").size(), 2u);
    EXPECT_EQ(Tracked("Viewed Page")[0], (PropertyTable{{"Page Name", std::string("Order History")},
                                                        {"Source", std::string("Redemption Flow")}}));
}

TEST_F(Rewards, PayPalAnswersRaiseTheirEventThenRefreshTheHistory) {
    auto claimed = Count(player->OnPayPalClaimComplete);
    auto retried = Count(player->OnPayPalRetryComplete);
    Answer("/cashout/claim", {{"code", 200}});
    Answer("/cashout/retry", {{"code", 200}});
    // Both requests go out before either is answered. The replies are matched by URL part, so each
    // reaches its own request.
    player->PayPalClaim(1700000000);
    player->PayPalRetry(1700000001);
    Settle();
    EXPECT_EQ(*claimed, 1);
    EXPECT_EQ(*retried, 1);
    EXPECT_EQ(LastBody("/cashout/retry"), (json{{"uid", "p-1"}, {"createdAt", 1700000001}}));
    // One refresh for each of the two PayPal answers.
    EXPECT_EQ(fake->CountRequests("/reward/order/p-1"), 2u);
}

// One card and the two answers expected for it. The expiry is relative to the test's fixed time,
// and a card can be complete without being valid.
struct CardCase {
    const char* name;
    int status;
    std::vector<int> pieces;
    int64_t secondsToExpiry;
    bool complete;
    bool valid;
};

class MembershipCard : public Rewards, public ::testing::WithParamInterface<CardCase> {};

TEST_P(MembershipCard, IsCompleteWhenRevealedWithSixPiecesAndValidUntilItExpires) {
    const auto& c = GetParam();
    const int64_t now = 1700000000;
    // The device clock takes milliseconds while the card's expiry is in seconds, hence the factor
    // of 1000.
    engine::DeviceClock::Set(now * 1000);
    Answer("/puzzle/p-1", {{"code", 200}, {"dto", Card(c.status, c.pieces, now + c.secondsToExpiry)}});
    player->GetMembershipCard();
    Settle();
    EXPECT_EQ(player->IsMembershipCardComplete(), c.complete);
    EXPECT_EQ(player->HasValidMembershipCardComplete(), c.valid);
    // Gives the real clock back, so the fixed time does not reach later tests.
    engine::DeviceClock::UseSystemClock();
}

// The expiry moment itself no longer counts as valid: 60 seconds left passes, 0 and -1 fail, and
// all three stay complete. The last two cases break completeness, one by status and one by having
// five pieces, and so lose validity as well.
INSTANTIATE_TEST_SUITE_P(Cases, MembershipCard,
                         ::testing::Values(CardCase{"complete", 2, {1, 2, 3, 4, 5, 6}, 60, true, true},
                                           CardCase{
                                               "expiredASecondAgo", 2, {1, 2, 3, 4, 5, 6}, -1, true, false},
                                           CardCase{"expiresNow", 2, {1, 2, 3, 4, 5, 6}, 0, true, false},
                                           CardCase{"mysteryBox", 1, {1, 2, 3, 4, 5, 6}, 60, false, false},
                                           CardCase{"fivePieces", 2, {1, 2, 3, 4, 5}, 60, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rewards, CardRollbackIsTrackedOnlyWhenItsAnswerHasContent) {
    // An answer without content is neither tracked nor reported to the player.
    AnswerEmpty("/card/rollback");
    player->RollbackMembershipCard();
    Settle();
    EXPECT_TRUE(Tracked("Completed Membership Card").empty());
    EXPECT_FALSE(ShownErrorPopup()) << "nothing waits for the rollback";

    // The same call with a card in its answer is tracked once, and the card is stored.
    Answer("/card/rollback", {{"code", 200}, {"dto", Card(2, {1, 2, 3, 4, 5, 6}, 5)}});
    player->RollbackMembershipCard();
    Settle();
    EXPECT_EQ(Tracked("Completed Membership Card").size(), 1u);
    EXPECT_EQ(player->membershipCardData->expirationDate, 5);
}

TEST_F(Rewards, CashoutRewardIsKeptForTheRedemptionWhichSendsItsGame) {
    auto collected = Count(player->OnCollectCashoutMinigameRewardComplete);
    auto redeemed = Count(player->OnCollectCashoutMinigameRedeemComplete);
    // The numbers fit together: 1000 before the cashout less the reward of 250 leaves the balance
    // of 750. The game id is kept for the redemption below.
    Answer("/cashout", {{"code", 200},
                        {"reward", {{"type", "ATM_CASH_PCT"}, {"amount", 250}, {"extraInfo", "25"}}},
                        {"balance", BalanceJson(10, 0, 750)},
                        {"atmCashBeforeCashOut", 1000},
                        {"miniGameId", "m-1"}});
    player->CollectCashoutMinigameReward();
    Settle();
    EXPECT_EQ(*collected, 1);
    EXPECT_EQ(player->GetCashoutRewardData()->amount, 250);
    EXPECT_EQ(player->atmCashBeforeCashOut, 1000);
    EXPECT_EQ(player->playerData.balance.atmCash, 750);
    Answer("/cashout/redemption", {{"code", 200}});
    // The caller passes only the email. The m-1 in the body comes from the earlier cashout answer,
    // so collecting has to come before redeeming.
    player->CollectCashoutMinigameRedeem("pay@example.test");
    Settle();
    EXPECT_EQ(*redeemed, 1);
    EXPECT_EQ(LastBody("/cashout/redemption"),
              (json{{"uid", "p-1"}, {"miniGameId", "m-1"}, {"email", "pay@example.test"}}));
}

TEST_F(Rewards, CashoutWinnersAreNewestFirst) {
    // The times arrive as 10, 30, 20 for A, B, C, in neither order, so B, C, A proves a sort from
    // newest to oldest.
    Answer("/cashout/winnersTop/", {{"code", 200},
                                    {"winners", json::array({{{"firstName", "A"}, {"createdAt", 10}},
                                                             {{"firstName", "B"}, {"createdAt", 30}},
                                                             {{"firstName", "C"}, {"createdAt", 20}}})}});
    player->GetCashoutWinners();
    Settle();
    std::vector<std::string> names;
    for (const auto& winner : player->cashoutWinners) names.push_back(winner.firstName.value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A"}));
}

}  // namespace
