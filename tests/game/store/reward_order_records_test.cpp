/*
 * Checks how gift card and cash orders become what a player sees in the order history: one merged
 * list, date and amount texts, and a row tap and popup look for each status. Most checks are
 * tables walked by a loop or by googletest parameters, so a new status or text form is covered by
 * adding a row. The date test changes the calendar's time zone, which outlives it, and puts it
 * back at the end. The last test needs the game fixture because it creates an engine object with a
 * text component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/local_calendar.h"
#include "engine/ui/text.h"
#include "game/store/reward_order_records.h"
#include "tests/support/game_fixture.h"

namespace {

using RewardStatus = GlobalEnums::RewardStatus;
using CashOrderStatus = GlobalEnums::CashOrderStatus;
using OrderType = GlobalEnums::OrderType;

// Fills just the two fields the merge cases look at; the status stays at its default and plays no
// part in the order of the list.
Order GiftCard(const std::string& ref, int64_t placed) {
    Order order;
    order.externalRefId = ref;
    order.redeemDateTimestamp = placed;
    return order;
}

CashOrderData Cash(int64_t created, int32_t amount = 100) {
    CashOrderData order;
    order.createdAt = created;
    order.amount = amount;
    return order;
}

// One entry as "g:<ref>" or "c:<createdAt>".
std::vector<std::string> Names(const std::vector<OrderItemData>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        // The type decides which record is read, so a row must carry the order that its type
        // names.
        if (entry.type == OrderType::GiftCard)
            names.push_back("g:" + entry.giftCardOrder->externalRefId.value_or(""));
        else
            names.push_back("c:" + std::to_string(entry.cashOrder->createdAt));
        // Runs for each row as it is named: the order of the list could look right while a row
        // still carried another order's time.
        EXPECT_EQ(entry.timestamp, entry.type == OrderType::GiftCard ? entry.giftCardOrder->redeemDateTimestamp
                                                                     : entry.cashOrder->createdAt);
    }
    return names;
}

// The two input lists are given as the merge receives them, and the expected rows in the form that
// Names writes.
struct MergeCase {
    const char* name;
    std::vector<Order> giftCards;
    std::vector<CashOrderData> cash;
    std::vector<std::string> expected;
};

// googletest calls this to describe the parameter in its output; without it the struct would be
// dumped as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class HistoryMerge : public ::testing::TestWithParam<MergeCase> {};

// The interleaved case passes both lists oldest first, so 10, 30 and 20, 40 must come out as 40,
// 30, 20, 10; a merge that trusted its inputs to be sorted newest first would fail. With three
// orders at 50, the gift cards keep their input order and go ahead of the cash order.
TEST_P(HistoryMerge, ListsEveryOrderNewestFirstWithItsOwnRecord) {
    const auto& c = GetParam();
    EXPECT_EQ(Names(RewardOrders::MergeHistory(c.giftCards, c.cash)), c.expected);
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryMerge,
    ::testing::Values(
        MergeCase{"nothing", {}, {}, {}},
        MergeCase{"payPalNewer", {GiftCard("a", 100)}, {Cash(200)}, {"c:200", "g:a"}},
        MergeCase{"giftCardNewer", {GiftCard("a", 1700000100)}, {Cash(1700000000)}, {"g:a", "c:1700000000"}},
        MergeCase{"interleaved",
                  {GiftCard("a", 10), GiftCard("b", 30)},
                  {Cash(20), Cash(40)},
                  {"c:40", "g:b", "c:20", "g:a"}},
        // Equal times keep a row each, each showing its own order.
        MergeCase{"sameTime", {GiftCard("a", 50), GiftCard("b", 50)}, {Cash(50)}, {"g:a", "g:b", "c:50"}},
        MergeCase{"noDateLast", {GiftCard("a", 0)}, {Cash(5)}, {"c:5", "g:a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderDates, AreTheLocalDateAsMonthDayYear) {
    struct Case {
        const char* zone;
        int64_t seconds;
        const char* text;
    };
    // 1735603200 is the first second of 31 December 2024 in UTC. 1735693200 is 01:00 UTC on 1
    // January 2025, which is 20:00 on the evening before in New York. Zero gives the epoch date
    // and not a blank.
    const Case cases[] = {{"UTC", 1735603200, "12/31/2024"},
                          {"UTC", 1700000000, "11/14/2023"},
                          {"UTC", 0, "01/01/1970"},
                          // 2024-12-31 23:30 UTC is already the new year east of Greenwich ...
                          {"Europe/Berlin", 1735687800, "01/01/2025"},
                          // ... and still the old one to the west.
                          {"America/New_York", 1735693200, "12/31/2024"}};
    for (const auto& c : cases) {
        engine::LocalCalendar::SetTimeZone(c.zone);
        EXPECT_EQ(RewardOrders::DateText(c.seconds), c.text) << c.zone << " " << c.seconds;
    }
    // Without this, tests that run later would format their dates in New York time, the zone of
    // the last case.
    engine::LocalCalendar::SetTimeZone("");
}

TEST(OrderAmounts, UseTheShortestDecimalWithAPoint) {
    // Payouts are whole cents: 1250 becomes 12.5 without a trailing zero, while 5 keeps its
    // leading zero as 0.05.
    const std::pair<int32_t, const char*> payouts[] = {
        {500, "$5 PayPal"}, {1250, "$12.5 PayPal"}, {2550, "$25.5 PayPal"}, {5, "$0.05 PayPal"}, {0, "$0 PayPal"}};
    for (const auto& [cents, text] : payouts) EXPECT_EQ(RewardOrders::PayPalAmountText(cents), text);
    // Face values are float dollars. 9.99f is really about 9.98999977, so printing it at a
    // double's full precision would not give $9.99.
    const std::pair<float, const char*> faces[] = {{10, "$10"}, {25, "$25"}, {9.99f, "$9.99"}};
    for (const auto& [dollars, text] : faces) EXPECT_EQ(RewardOrders::FaceValueText(dollars), text);
}

// Marker and description record whether the look has one at all, not what it says.
struct GiftCardStateCase {
    RewardStatus status;
    RewardOrders::GiftCardTap tap;
    bool marker;
    bool description;
    float progress;
    bool refund;
    bool email;
};

TEST(GiftCardStates, DecideTheRowTapAndTheStatusPopup) {
    using Tap = RewardOrders::GiftCardTap;
    // The cast value goes in as a bare number and must end like Undefined, with no tap and an
    // empty look. Failed is the one row with a marker but no description, and the one that offers
    // a refund.
    const GiftCardStateCase cases[] = {
        {RewardStatus::Sending, Tap::StatusPopup, true, true, 0.33f, false, false},
        {RewardStatus::Unclaimed, Tap::Claim, false, false, 0, false, false},
        {RewardStatus::Claimed, Tap::Details, false, false, 0, false, false},
        {RewardStatus::Undefined, Tap::Nothing, false, false, 0, false, false},
        {RewardStatus::Flagged, Tap::StatusPopup, true, true, 0, false, false},
        {RewardStatus::Refunded, Tap::StatusPopup, true, true, 0, false, true},
        {RewardStatus::Failed, Tap::StatusPopup, true, false, 0, true, false},
        {static_cast<RewardStatus>(42), Tap::Nothing, false, false, 0, false, false},
    };
    for (const auto& c : cases) {
        // All cases share the same assertion lines, so the status number is added to each failure
        // message.
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(RewardOrders::TapOf(c.status), c.tap);
        const auto look = RewardOrders::LookOf(c.status);
        EXPECT_EQ(look.marker.has_value(), c.marker);
        // The EXPECT above does not stop the test, and reading an empty optional would be
        // undefined.
        if (look.marker) {
            EXPECT_EQ(*look.marker, c.status);
        }
        EXPECT_EQ(look.description.has_value(), c.description);
        EXPECT_FLOAT_EQ(look.progress, c.progress);
        EXPECT_EQ(look.refundButton, c.refund);
        EXPECT_EQ(look.accountEmail, c.email);
    }
}

struct CashStateCase {
    const char* status;
    RewardOrders::CashTap tap;
    bool marker;
    bool description;
    float progress;
    bool retry;
};

TEST(PayPalStates, DecideTheRowTapAndThePopupByTheExactName) {
    using Tap = RewardOrders::CashTap;
    // Progress climbs 0.33, 0.66, 1 through the first three names. REDEEMED is claimed straight
    // from the row yet still has a popup look. The lower-case spelling gets nothing, so the
    // comparison must respect case.
    const CashStateCase cases[] = {
        {"REQUESTED", Tap::PayPalPopup, true, true, 0.33f, false},
        {"REDEEMED", Tap::Claim, true, true, 0.66f, false},
        {"CLAIMED", Tap::PayPalPopup, true, true, 1, false},
        {"FLAGGED", Tap::PayPalPopup, true, true, 0, false},
        {"FAILED", Tap::PayPalPopup, true, false, 0, true},
        {"redeemed", Tap::Nothing, false, false, 0, false},
        {"PAID", Tap::Nothing, false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        CashOrderData order;
        order.status = c.status;
        // The name goes through the order's own GetStatus, so the conversion from text and the
        // decision are tested together.
        EXPECT_EQ(RewardOrders::TapOf(order.GetStatus()), c.tap);
        const auto look = RewardOrders::LookOf(order.GetStatus());
        EXPECT_EQ(look.marker.has_value(), c.marker);
        EXPECT_EQ(look.description.has_value(), c.description);
        EXPECT_FLOAT_EQ(look.progress, c.progress);
        EXPECT_EQ(look.retryButton, c.retry);
    }
}

class RewardElementTest : public testsupport::GameFixture {};

// The same amount is set twice. Without a label the first call must return quietly; with one, the
// second joins the currency text and the amount.
TEST_F(RewardElementTest, PutsTheCurrencyTextBeforeTheAmountAndNeedsALabel) {
    RewardElement element;
    element.rewardCurrencyText = "$";
    element.SetText("12.5");  // no label: nothing happens
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    element.rewardAmountText = label;
    element.SetText("12.5");
    EXPECT_EQ(label->text(), "$12.5");
}

}  // namespace
