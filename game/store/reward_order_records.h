#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// The rewards catalogue and the player's orders: gift cards bought with tokens, PayPal payouts
// won in competitions and minigames.
//
// Replies are read with the plain reader, ReadOptions{.readStringMaps = false}, which leaves
// Order::credentials empty. Only the order-history reply is read with the maps (and skipping
// nulls): a card's credentials reach the client through the history alone, not through the
// claim, redeem or refund replies.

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
