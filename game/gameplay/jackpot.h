#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"

// A world's jackpot period as the server sends it.
struct Jackpot {
    std::optional<std::string> uid;
    std::optional<std::string> worldId;
    int64_t startTime = 0;  // server seconds
    int64_t endTime = 0;
    std::vector<int32_t> values;  // the doubles rolled in the period
    std::optional<std::string> status;  // a JackpotStatus name

    bool IsInProgress() const { return status == "IN_PROGRESS"; }

    ENGINE_RECORD(Jackpot, uid, worldId, startTime, endTime, values, status)
};
