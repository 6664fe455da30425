#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// What one board object pays in a dice game. Ordered lists of it are a game's breakable and
// unbreakable rewards: the k-th hit of a kind takes the k-th entry.
struct EndGameReward {
    std::optional<std::string> type;  // an EndGameRewardType name
    int32_t amount = 0;               // cents for the cash types

    std::optional<GlobalEnums::EndGameRewardType> GetRewardType() const {
        return type ? engine::EnumFromName<GlobalEnums::EndGameRewardType>(*type) : std::nullopt;
    }

    ENGINE_RECORD(EndGameReward, type, amount)
};
