#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// One reward the server granted.
struct RewardResultData {
    std::optional<std::string> reason;
    std::optional<std::string> currencyCode;  // a CurrencyType name, or "GIFT_CARD" for a tournament gift card
    int32_t amount = 0;                       // cents for ATM_CASH, whole dollars for GIFT_CARD

    // None for "GIFT_CARD" and for names this build does not know.
    std::optional<GlobalEnums::CurrencyType> GetCurrency() const {
        return currencyCode ? engine::EnumFromName<GlobalEnums::CurrencyType>(*currencyCode) : std::nullopt;
    }

    ENGINE_RECORD(RewardResultData, reason, currencyCode, amount)
};

// A reward of the zindle-strike claim; for ATM_ENERGY the amount that counts is itemCount.
struct ZindleStrikeRewardResultData : RewardResultData {
    int32_t itemCount = 0;
    ENGINE_RECORD_DERIVED(ZindleStrikeRewardResultData, RewardResultData, itemCount)
};

// What a roll cost.
struct CostData {
    std::optional<std::string> currencyCode;  // a CurrencyType name
    int32_t amount = 0;

    std::optional<GlobalEnums::CurrencyType> GetCurrency() const {
        return currencyCode ? engine::EnumFromName<GlobalEnums::CurrencyType>(*currencyCode) : std::nullopt;
    }

    ENGINE_RECORD(CostData, currencyCode, amount)
};

// Post-roll offers of each kind the server still allows; an offer is made only while its
// counter is above 0. Each claim's adCount replaces the counter of its kind.
struct AdDeliveryData {
    int32_t doubleBoardCashAdCounter = 0;
    int32_t doubleBoardRollsAdCounter = 0;
    int32_t breakablesDeliveryAdCounter = 0;
    int32_t breakablesDeliveryItemsCount = 0;
    int32_t rollsDeliveryAdCounter = 0;
    int32_t rollsDeliveryItemsCount = 0;  // rolls one delivery brings
    int32_t doubleTokensAfterRollingDoubleAdCounter = 0;
    int32_t doubleTokensAfterRollHigh8AdCounter = 0;
    int32_t snakeEyesAdCounter = 0;
    ENGINE_RECORD(AdDeliveryData, doubleBoardCashAdCounter, doubleBoardRollsAdCounter, breakablesDeliveryAdCounter,
                  breakablesDeliveryItemsCount, rollsDeliveryAdCounter, rollsDeliveryItemsCount,
                  doubleTokensAfterRollingDoubleAdCounter, doubleTokensAfterRollHigh8AdCounter, snakeEyesAdCounter)
};
