#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// The server's schedule of the free daily rolls.
struct FreeDailyRollsData {
    std::optional<std::string> uid;
    int64_t nextAvailable = 0;  // server seconds
    int64_t lastReceived = 0;   // server seconds
    int32_t streakDays = 0;
    std::optional<std::string> freeDailyRollsState;  // a FreeDailyRollsState name

    std::optional<GlobalEnums::FreeDailyRollsState> GetState() const {
        return freeDailyRollsState ? engine::EnumFromName<GlobalEnums::FreeDailyRollsState>(*freeDailyRollsState)
                                   : std::nullopt;
    }

    ENGINE_RECORD(FreeDailyRollsData, uid, nextAvailable, lastReceived, streakDays, freeDailyRollsState)
};
