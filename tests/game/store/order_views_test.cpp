/*
 * Follows orders from the history list to the views that show one of them. The tests feed gift and
 * PayPal orders through the fake server or place one on the player as the selected order, show a
 * screen or popup, and read its widgets. Tapping a row claims an unclaimed gift order and leads to
 * its page. The detail views are shown repeatedly with different orders, since each showing must
 * replace everything the last one wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/store/order_detail_paypal_popup.h"
#include "game/store/order_detail_screen.h"
#include "game/store/order_detail_status_popup.h"
#include "game/store/order_history_button.h"
#include "game/store/order_history_screen.h"
#include "tests/game/store/rewards_fixture.h"

namespace {

using nlohmann::json;
using RewardStatus = GlobalEnums::RewardStatus;

// The card number and name contain the reference, so text left over from another order can be
// recognised. The default reward is in the catalogue the tests use; "gone" is a reward that is
// not.
json GiftOrder(const std::string& ref, int status, int64_t placed, const std::string& rewardId = "gc-1") {
    return {{"rewardId", rewardId},
            {"externalRefId", ref},
            {"rewardName", "Order " + ref},
            {"redeemDateTimestamp", placed},
            {"orderNumber", 40},
            {"status", status},
            {"credentials", {{"Card number", "NUM-" + ref}}}};
}
// The amount is in cents: 2550 is shown as $25.5.
json CashOrder(int64_t createdAt, const std::string& status, int cents = 2550) {
    return {{"uid", "p-1"}, {"createdAt", createdAt}, {"amount", cents}, {"email", "pay@example.test"},
            {"status", status}, {"orderNumber", 77}};
}

// Starts each test on the profile screen, which is where closing the history has to lead back to.
class OrderViewsTest : public rewardstest::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        AddBareScreen(UIScreenId::Profile);
        ui->ShowScreen(UIScreenId::Profile, false, false);
    }
    // The history screen shown over the profile with this catalogue and these orders.
    OrderHistoryScreen* OpenHistory(const json& giftOrders, const json& cashOrders) {
        // Both answers are set before the screen is shown, because the showing is what makes it
        // ask for them.
        Answer("/reward/available", Catalog(json::array({Item("gc-1", 800, 10, "Book Store $10")})));
        Answer("/reward/order/p-1", {{"code", 200}, {"orders", giftOrders}, {"cashOrders", cashOrders}});
        ui->ShowScreen(UIScreenId::OrderHistory, true, false);
        Settle();
        return Screen<OrderHistoryScreen>(UIScreenId::OrderHistory);
    }
    // Rows of one kind in display order. Rows about to be destroyed can still be among the
    // children after a refresh, so they are left out.
    template <class Row>
    std::vector<Row*> Rows(OrderHistoryScreen* screen) {
        std::vector<Row*> rows;
        for (auto& child : screen->itemsParent->children())
            if (auto* row = child->GetComponent<Row>(); row && !child->IsDestroying()) rows.push_back(row);
        return rows;
    }
    // Looks for the type that gift and cash rows share, so the names come back in the mixed order
    // the player sees.
    std::vector<std::string> RowNames(OrderHistoryScreen* screen) {
        std::vector<std::string> names;
        for (auto& child : screen->itemsParent->children())
            if (auto* row = child->GetComponent<OrderHistoryButton>(); row && !child->IsDestroying())
                names.push_back(row->itemName->text());
        return names;
    }
};

TEST_F(OrderViewsTest, NoOrdersShowOnlyTheEmptyLayer) {
    auto* screen = OpenHistory(json::array(), json::array());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(screen->emptyLayer));
    EXPECT_FALSE(Shown(screen->itemsListLayer));
}

TEST_F(OrderViewsTest, RowsComeNewestFirstWithTheirMarkersAndTheCloseLeadsToTheProfile) {
    auto* screen = OpenHistory(json::array({GiftOrder("r-1", 1, 100), GiftOrder("r-2", 3, 300, "gone")}),
                               json::array({CashOrder(200, "FAILED"), CashOrder(400, "PAID")}));
    // Sorted by time across both kinds: 400, 300, 200, 100. The order whose reward has left the
    // catalogue is still listed, under its own name.
    EXPECT_EQ(RowNames(screen),
              (std::vector<std::string>{"$25.5 PayPal", "Order r-2", "$25.5 PayPal", "Order r-1"}));
    auto gifts = Rows<GiftCardOrderHistoryButton>(screen);
    ASSERT_EQ(gifts.size(), 2u);
    // Also false when the list has no layer for the status, so a positive check proves both that
    // the layer exists and that it is shown.
    auto markerShown = [](const auto& layers, auto status) {
        for (const auto& layer : layers)
            if (layer.status == status) return layer.UIObject->activeSelf();
        return false;
    };
    // The second gift row is r-1, the older one, with status 1.
    EXPECT_TRUE(markerShown(gifts[1]->statusLayerList, RewardStatus::Unclaimed));
    EXPECT_FALSE(markerShown(gifts[1]->statusLayerList, RewardStatus::Sending));
    auto cash = Rows<CashOrderHistoryButton>(screen);
    // The first cash row is the newest payout, whose status PAID has no marker of its own.
    for (const auto& layer : cash[0]->statusLayerList)
        EXPECT_FALSE(layer.UIObject->activeSelf()) << "a status no state names shows no marker";
    cash[0]->OnButton();
    EXPECT_EQ(ui->CurrentPopupId(), UIPopupId::None) << "a tap on it does nothing";
    screen->OnCloseButton();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::Profile);
}

TEST_F(OrderViewsTest, AnUnclaimedRowClaimsOnceAndOpensTheCardsPage) {
    auto* screen = OpenHistory(json::array({GiftOrder("r-1", 1, 100)}), json::array());
    auto* row = Rows<GiftCardOrderHistoryButton>(screen).at(0);
    // The order as it stands after the claim: status 2, and credentials that differ from those in
    // the list, so the page shows whether it took the claim's answer.
    json claimed = GiftOrder("r-1", 2, 100);
    claimed["credentials"] = {{"Card number", "4111 2222"}, {"PIN", "9876"}};
    // Held back until Release, which gives the test time to look at the row and tap it again while
    // the claim is under way.
    fake->Enqueue(engine::FakeHttpTransport::Answer(
                      engine::FakeHttpTransport::Reply(
                          200, json{{"code", 200}, {"order", claimed}, {"dto", json::object()}}.dump()))
                      .For("/reward/order/claim")
                      .Held());
    row->OnButton();
    app.RunFrames(2);
    EXPECT_FALSE(row->button->interactable) << "the claim is on its way";
    row->OnButton();  // a second tap meanwhile sends nothing
    // From here on the order list agrees with the claim; otherwise a fresh read would bring back
    // the unclaimed order.
    Answer("/reward/order/p-1", {{"code", 200}, {"orders", json::array({claimed})}});
    fake->Release("/reward/order/claim");
    Settle();
    EXPECT_EQ(fake->CountRequests("/reward/order/claim"), 1u);
    ASSERT_EQ(ui->CurrentScreenId(), UIScreenId::OrderDetail);
    auto* detail = Screen<OrderDetailScreen>(UIScreenId::OrderDetail);
    ASSERT_NE(detail->webView(), nullptr);
    const std::string page = detail->webView()->pageText();
    // The page text runs name and value together with one space, although the HTML has tags and
    // several spaces between them.
    EXPECT_NE(page.find("Card number 4111 2222"), std::string::npos) << page;
    EXPECT_NE(page.find("PIN 9876"), std::string::npos) << page;
    detail->OnCloseButton();
    EXPECT_EQ(ui->CurrentScreenId(), UIScreenId::OrderHistory);
}

TEST_F(OrderViewsTest, EveryDetailViewClearsWhatTheEarlierOrderLeft) {
    // The catalogue holds just gc-1, so an order for "gone" finds no item. That is the case in
    // which a view could keep the earlier item's name or price.
    player->rewardsList = std::vector<RewardData>{};
    RewardData item;
    item.rewardId = "gc-1";
    item.rewardName = "Book Store $10";
    item.prizeAmount = 800;
    player->rewardsList->push_back(item);
    auto order = [](const json& j) {
        Order o;
        engine::ReadInto(o, j);
        return o;
    };

    // The page: a second order without its catalogue item shows its own card, never the first one's.
    player->selectedGiftCardOrderItemData = order(GiftOrder("r-1", 2, 100));
    ui->ShowScreen(UIScreenId::OrderDetail, true, false);
    Settle();
    auto* detail = Screen<OrderDetailScreen>(UIScreenId::OrderDetail);
    ASSERT_NE(detail->webView(), nullptr);
    EXPECT_NE(detail->webView()->pageText().find("NUM-r-1"), std::string::npos);
    ui->HideScreen(UIScreenId::OrderDetail);
    player->selectedGiftCardOrderItemData = order(GiftOrder("r-2", 2, 100, "gone"));
    ui->ShowScreen(UIScreenId::OrderDetail, true, false);
    Settle();
    // The screen is the same object as before, but its web view is asked for again after the
    // second showing.
    ASSERT_NE(detail->webView(), nullptr);
    EXPECT_EQ(detail->webView()->pageText().find("NUM-r-1"), std::string::npos);
    EXPECT_NE(detail->webView()->pageText().find("NUM-r-2"), std::string::npos);

    // The status popup: a failed order's refund button and name do not stay for the next one.
    player->selectedGiftCardOrderItemData = order(GiftOrder("r-3", 6, 1'700'000'000));
    ui->ShowPopup(UIPopupId::OrderDetailStatusPopup, true);
    Settle();
    auto* status = Popup<OrderDetailStatusPopup>(UIPopupId::OrderDetailStatusPopup);
    EXPECT_TRUE(Shown(status->refundButtonHolder));
    EXPECT_FALSE(Shown(status->descriptionHolder));
    EXPECT_EQ(status->itemNameText->text(), "Book Store $10");
    EXPECT_EQ(status->orderPlacedText->text(), "11/14/2023");
    EXPECT_NE(Seen().find("800 tokens"), std::string::npos) << Seen();
    ui->HidePopup(UIPopupId::OrderDetailStatusPopup, false);
    // Everything the first order filled in is missing here: no catalogue item, no date and no
    // refund. Whatever the popup does not reset would still show the values above.
    player->selectedGiftCardOrderItemData = order(GiftOrder("r-4", 0, 0, "gone"));
    ui->ShowPopup(UIPopupId::OrderDetailStatusPopup, true);
    Settle();
    EXPECT_FALSE(Shown(status->refundButtonHolder));
    EXPECT_TRUE(Shown(status->statusSending));
    // An order being sent stands at about a third of the bar; a redeemed payout further down
    // stands at two thirds.
    EXPECT_FLOAT_EQ(status->slider->value(), 0.33f);
    EXPECT_NE(status->itemNameText->text(), "Book Store $10");
    EXPECT_NE(status->orderPlacedText->text(), "11/14/2023");
    EXPECT_EQ(Seen().find("800 tokens"), std::string::npos) << Seen();

    // The PayPal popup: a failed payout offers its retry; the next payout shows its own state.
    player->paypalImageURL.clear();
    // Created first because ReadInto writes into an existing object, and the selected order may be
    // empty.
    player->selectedCashOrderItemData = CashOrderData{};
    engine::ReadInto(*player->selectedCashOrderItemData, CashOrder(1'700'000'000, "FAILED"));
    ui->ShowPopup(UIPopupId::OrderDetailPaypalPopup, true);
    Settle();
    auto* paypal = Popup<OrderDetailPaypalPopup>(UIPopupId::OrderDetailPaypalPopup);
    EXPECT_TRUE(Shown(paypal->retryButtonHolder));
    EXPECT_EQ(paypal->itemNameText->text(), "$25.5 PayPal");
    EXPECT_EQ(paypal->emailToText->text(), "pay@example.test");
    // Sends the retry and closes the popup, so the next showing starts anew with the popup's own
    // widgets still holding the failed payout.
    paypal->OnRetryButton();
    Settle();
    EXPECT_EQ(fake->CountRequests("/cashout/retry"), 1u);
    EXPECT_NE(ui->CurrentPopupId(), UIPopupId::OrderDetailPaypalPopup) << "the retry closes the popup";
    // Overwrites the same selected order in place. It has no date, another amount and a new
    // status, so the retry button, the price and the date must all change: 500 cents read as $5.
    engine::ReadInto(*player->selectedCashOrderItemData, CashOrder(0, "REDEEMED", 500));
    ui->ShowPopup(UIPopupId::OrderDetailPaypalPopup, true);
    Settle();
    EXPECT_FALSE(Shown(paypal->retryButtonHolder));
    EXPECT_TRUE(Shown(paypal->statusRedeemed));
    EXPECT_FLOAT_EQ(paypal->slider->value(), 0.66f);
    EXPECT_EQ(paypal->itemNameText->text(), "$5 PayPal");
    EXPECT_NE(paypal->orderPlacedText->text(), "11/14/2023") << "no date: the template's text";
}

}  // namespace
