#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// A cash-out prize, or a tournament or tourney prize on its way to the redeem popup.
//   TOKENS, ROLLS: amount in that currency.
//   GIFT_CARD: amount the card's value; extraInfo the catalogue id, or "CROWN_GIFTCARD_WINNER".
//   ATM_CASH_PCT: amount in cents; extraInfo the paid percentage as text, or a prize tag
//     ("CROWN_JACKPOT_WINNER", "ROYALE_JACKPOT_WINNER", "TOURNEY_CASH_WINNER").
//   ATM_JACKPOT: amount in cents; extraInfo the multiplier as text, "1" for the jackpot.
struct CashoutRewardData {
    std::optional<std::string> type;  // a CashoutRewardType name
    int32_t amount = 0;
    std::optional<std::string> extraInfo;

    std::optional<GlobalEnums::CashoutRewardType> GetRewardType() const {
        return type ? engine::EnumFromName<GlobalEnums::CashoutRewardType>(*type) : std::nullopt;
    }

    ENGINE_RECORD(CashoutRewardData, type, amount, extraInfo)
};
