/*
 * Holds the shared rules of the order views: merging both kinds of order into one history, wording
 * dates and amounts, and mapping each state to a tap action and a popup look. The mappings are
 * pure functions of the state, so a new state needs a decision in both its TapOf and its LookOf.
 */
#include "game/store/reward_order_records.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/local_calendar.h"
#include "game/core/money_text.h"

void RewardElement::SetText(const std::string& text) const {
    if (auto* label = rewardAmountText.Get()) label->SetText(rewardCurrencyText + text);
}

namespace RewardOrders {

using RewardStatus = GlobalEnums::RewardStatus;
using CashOrderStatus = GlobalEnums::CashOrderStatus;

// Gift cards at 300 and 100 with payouts at 300 and 200 give gift card 300, payout 300, payout
// 200, gift card 100. Orders with no date carry 0 and so come after the dated ones.
std::vector<OrderItemData> MergeHistory(const std::vector<Order>& giftCards, const std::vector<CashOrderData>& cash) {
    std::vector<OrderItemData> entries;
    entries.reserve(giftCards.size() + cash.size());
    for (const auto& order : giftCards)
        entries.push_back({GlobalEnums::OrderType::GiftCard, order.redeemDateTimestamp, order, std::nullopt});
    for (const auto& order : cash)
        entries.push_back({GlobalEnums::OrderType::PayPal, order.createdAt, std::nullopt, order});
    // Equal times have no order of their own; a stable sort keeps the lists' order among them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const OrderItemData& a, const OrderItemData& b) { return a.timestamp > b.timestamp; });
    return entries;
}

std::string DateText(int64_t seconds) {
    // The day is that of the device's time zone, so one timestamp can read differently on two
    // devices. Day and month are padded to two digits, as in "03/05/2024".
    const engine::LocalDate date = engine::LocalCalendar::DateAt(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
    return text;
}

std::string FaceValueText(float priceAmount) { return MoneyFormat::DollarsText(priceAmount); }

std::string PayPalAmountText(int32_t cents) { return MoneyFormat::CentsAsDollars(cents) + " PayPal"; }

// The status arrives as a number, so it may match no enumerator; such a value passes through the
// switch to Nothing.
GiftCardTap TapOf(RewardStatus status) {
    switch (status) {
        case RewardStatus::Sending:
        case RewardStatus::Flagged:
        case RewardStatus::Refunded:
        case RewardStatus::Failed: return GiftCardTap::StatusPopup;
        case RewardStatus::Unclaimed: return GiftCardTap::Claim;
        case RewardStatus::Claimed: return GiftCardTap::Details;
        case RewardStatus::Undefined: break;
    }
    return GiftCardTap::Nothing;  // also a number the client does not know
}

GiftCardStatusLook LookOf(RewardStatus status) {
    GiftCardStatusLook look;
    switch (status) {
        case RewardStatus::Sending:
            look = {status, status, 0.33f, false, false};
            break;
        case RewardStatus::Flagged:
            look = {status, status, 0, false, false};
            break;
        case RewardStatus::Refunded:
            look = {status, status, 0, false, true};
            break;
        case RewardStatus::Failed:
            look = {status, std::nullopt, 0, true, false};
            break;
        // Unclaimed and Claimed land here because TapOf sends them to the claim and the details,
        // not to the status popup. They get the empty look: no marker, no description, progress 0.
        default:
            break;
    }
    return look;
}

// An empty status, as GetStatus returns for an order without status text, makes the row do
// nothing.
CashTap TapOf(const std::optional<CashOrderStatus>& status) {
    if (!status) return CashTap::Nothing;
    switch (*status) {
        case CashOrderStatus::REQUESTED:
        case CashOrderStatus::CLAIMED:
        case CashOrderStatus::FLAGGED:
        case CashOrderStatus::FAILED: return CashTap::PayPalPopup;
        case CashOrderStatus::REDEEMED: return CashTap::Claim;
    }
    return CashTap::Nothing;
}

// Progress climbs by thirds along the normal path: 0.33 requested, 0.66 redeemed, 1 claimed. A
// flagged payout stays at 0, and a failed one trades its description for the retry button.
CashStatusLook LookOf(const std::optional<CashOrderStatus>& status) {
    if (!status) return {};
    switch (*status) {
        case CashOrderStatus::REQUESTED: return {status, status, 0.33f, false};
        case CashOrderStatus::REDEEMED: return {status, status, 0.66f, false};
        case CashOrderStatus::CLAIMED: return {status, status, 1, false};
        case CashOrderStatus::FLAGGED: return {status, status, 0, false};
        case CashOrderStatus::FAILED: return {status, std::nullopt, 0, true};
    }
    return {};
}

}  // namespace RewardOrders
