#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// One completed offer-wall offer. The server sends claimed and the times as text.
struct OfferWallResultData {
    std::optional<std::string> uid;
    std::optional<std::string> transactionId;  // sent back when claiming
    std::optional<std::string> title;
    int32_t amount = 0;
    std::optional<std::string> currencyId;  // a CurrencyType name
    std::optional<std::string> claimed;
    std::optional<std::string> claimedAt;
    std::optional<std::string> appId;
    std::optional<std::string> createdAt;

    std::optional<GlobalEnums::CurrencyType> GetCurrency() const {
        return currencyId ? engine::EnumFromName<GlobalEnums::CurrencyType>(*currencyId) : std::nullopt;
    }

    ENGINE_RECORD(OfferWallResultData, uid, transactionId, title, amount, currencyId, claimed, claimedAt, appId,
                  createdAt)
};
