#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/enum_names.h"
#include "engine/ui/text.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// The rewards catalogue and the player's orders: gift cards bought with tokens, PayPal payouts
// won in competitions and minigames.
//
// The order-history and claim replies are read with the credentials maps: the detail page shows
// the card's number right after its claim. The redeem and refund replies are read with the plain
// reader, ReadOptions{.readStringMaps = false}, which leaves Order::credentials empty.

// One gift card of the catalogue.
struct RewardData {
    std::optional<std::string> rewardId;
    std::optional<std::string> productId;
    std::optional<std::string> rewardName;
    float priceAmount = 0.0f;  // face value in whole dollars
    int32_t prizeAmount = 0;   // cost in tokens; the catalogue's order
    std::vector<std::string> rewardLocation;
    std::optional<std::string> rewardImage;
    std::optional<std::string> rewardImageUrl;
    std::optional<std::string> brandDisclaimer;     // rich text
    std::optional<std::string> termsAndConditions;  // rich text
    bool enabled = false;
    std::optional<std::string> createdAt;
    ENGINE_RECORD(RewardData, rewardId, productId, rewardName, priceAmount, prizeAmount, rewardLocation, rewardImage,
                  rewardImageUrl, brandDisclaimer, termsAndConditions, enabled, createdAt)
};

// One gift-card order. Its credentials are secrets: never log them.
struct Order {
    std::optional<std::string> rewardId;
    std::optional<std::string> productId;
    std::optional<std::string> externalRefId;  // the key of the claim and refund requests
    std::optional<std::string> uid;
    std::optional<std::string> email;
    int32_t tokenPrice = 0;
    std::optional<std::string> rewardName;
    int64_t redeemDateTimestamp = 0;  // server seconds; 0: no date
    int64_t orderNumber = 0;
    std::map<std::string, std::string> credentials;  // label to value: card number, code, PIN, link
    std::optional<std::string> claimInstructions;    // HTML
    std::optional<std::string> message;
    GlobalEnums::RewardStatus status = GlobalEnums::RewardStatus::Sending;  // a number on the wire
    float value = 0.0f;
    ENGINE_RECORD(Order, rewardId, productId, externalRefId, uid, email, tokenPrice, rewardName, redeemDateTimestamp,
                  orderNumber, credentials, claimInstructions, message, status, value)
};

// One PayPal cash order.
struct CashOrderData {
    std::optional<std::string> uid;
    int64_t createdAt = 0;  // server seconds; the key of the PayPal claim and retry; 0: no date
    int32_t amount = 0;     // cents
    std::optional<std::string> email;   // the PayPal address
    std::optional<std::string> status;  // a CashOrderStatus name
    int64_t orderNumber = 0;

    std::optional<GlobalEnums::CashOrderStatus> GetStatus() const {
        return status ? engine::EnumFromName<GlobalEnums::CashOrderStatus>(*status) : std::nullopt;
    }

    ENGINE_RECORD(CashOrderData, uid, createdAt, amount, email, status, orderNumber)
};

// One entry of the merged order history, with a copy of the order it was made from.
struct OrderItemData {
    GlobalEnums::OrderType type = GlobalEnums::OrderType::GiftCard;
    int64_t timestamp = 0;  // server seconds
    std::optional<Order> giftCardOrder;
    std::optional<CashOrderData> cashOrder;
};

// A label of an amount that the views set up: the cash-tourney rows use it for entry fees and prizes.
struct RewardElement {
    GlobalEnums::CurrencyType currencyType = GlobalEnums::CurrencyType::NONE;  // ATM_CASH: cents
    std::string rewardCurrencyText;                                           // put before every amount
    engine::Ref<engine::Text> rewardAmountText;

    // The label shows rewardCurrencyText followed by the text; nothing without a label.
    void SetText(const std::string& text) const;
};

// The rules the order views share.
namespace RewardOrders {

// Gift-card orders then PayPal orders, newest first (by redeemDateTimestamp and createdAt).
std::vector<OrderItemData> MergeHistory(const std::vector<Order>& giftCards, const std::vector<CashOrderData>& cash);

// The local date of server seconds as month/day/year: "12/31/2024", on every device language.
std::string DateText(int64_t seconds);
// "$" + the face value in its shortest decimal form: 10 reads "$10".
std::string FaceValueText(float priceAmount);
// "$" + the cents as dollars + " PayPal": 500 reads "$5 PayPal", 1250 "$12.5 PayPal".
std::string PayPalAmountText(int32_t cents);

// What a tap on a gift-card row does, by the order's state.
enum class GiftCardTap { Nothing, StatusPopup, Claim, Details };
GiftCardTap TapOf(GlobalEnums::RewardStatus status);

// How the status popup shows a gift-card order: the marker and description of its state (none when
// the state has no such part), the progress, and which of the refund button and the account e-mail
// line it offers.
struct GiftCardStatusLook {
    std::optional<GlobalEnums::RewardStatus> marker;
    std::optional<GlobalEnums::RewardStatus> description;
    float progress = 0;
    bool refundButton = false;
    bool accountEmail = false;
};
GiftCardStatusLook LookOf(GlobalEnums::RewardStatus status);

// What a tap on a PayPal row does, by the order's status text.
enum class CashTap { Nothing, PayPalPopup, Claim };
CashTap TapOf(const std::optional<GlobalEnums::CashOrderStatus>& status);

// How the PayPal popup shows a payout; a status text that names no state shows neither marker nor
// description, progress 0.
struct CashStatusLook {
    std::optional<GlobalEnums::CashOrderStatus> marker;
    std::optional<GlobalEnums::CashOrderStatus> description;
    float progress = 0;
    bool retryButton = false;
};
CashStatusLook LookOf(const std::optional<GlobalEnums::CashOrderStatus>& status);

}  // namespace RewardOrders
