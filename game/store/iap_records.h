#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"
#include "game/store/ad_records.h"

// One product of the store's catalogue. Prices are dollars.
struct IapProductData {
    std::optional<std::string> id;      // the platform store's product id
    std::optional<std::string> status;  // an IapProductStatusType name
    float listPrice = 0.0f;             // crossed-out price; above 0 marks an offer
    float finalPrice = 0.0f;
    std::optional<std::string> rewardCurrency;  // a CurrencyType name
    int32_t rewardAmount = 0;
    std::optional<std::string> promotion;  // an IapPromotionType name, or empty
    int32_t weight = 0;                    // sort key inside a view, ascending
    int32_t duration = 0;                  // the END of the offer in server seconds, not a length
    std::optional<std::string> gameView;   // an IapGameViewType name
    std::optional<std::string> promoStickerHorizontalLayoutURL;
    std::optional<std::string> promoStickerVerticalLayoutURL;
    std::optional<std::string> imageURL;
    std::optional<std::string> metadata;

    std::optional<GlobalEnums::IapProductStatusType> GetStatus() const {
        return status ? engine::EnumFromName<GlobalEnums::IapProductStatusType>(*status) : std::nullopt;
    }
    std::optional<GlobalEnums::CurrencyType> GetRewardCurrency() const {
        return rewardCurrency ? engine::EnumFromName<GlobalEnums::CurrencyType>(*rewardCurrency) : std::nullopt;
    }
    std::optional<GlobalEnums::IapPromotionType> GetPromotion() const {
        return promotion ? engine::EnumFromName<GlobalEnums::IapPromotionType>(*promotion) : std::nullopt;
    }
    std::optional<GlobalEnums::IapGameViewType> GetGameView() const {
        return gameView ? engine::EnumFromName<GlobalEnums::IapGameViewType>(*gameView) : std::nullopt;
    }

    ENGINE_RECORD(IapProductData, id, status, listPrice, finalPrice, rewardCurrency, rewardAmount, promotion, weight,
                  duration, gameView, promoStickerHorizontalLayoutURL, promoStickerVerticalLayoutURL, imageURL,
                  metadata)
};

// One entry of the purchase validation reply.
struct IapRewardProductData {
    std::optional<std::string> productId;
    int32_t quantity = 0;
    std::optional<RewardResultData> reward;  // what the server granted
    std::optional<std::string> code;         // an IapProductValidateCode name

    std::optional<GlobalEnums::IapProductValidateCode> GetCode() const {
        return code ? engine::EnumFromName<GlobalEnums::IapProductValidateCode>(*code) : std::nullopt;
    }

    ENGINE_RECORD(IapRewardProductData, productId, quantity, reward, code)
};
