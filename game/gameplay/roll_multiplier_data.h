#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/record.h"

// One roll multiplier, in the server's order.
struct RollMultiplierData {
    int32_t multiplierValue = 0;
    int32_t rollBalanceRequirement = 0;  // least roll balance that may use it
    std::optional<std::string> color;       // dark colour, HTML notation
    std::optional<std::string> colorLight;  // light colour, HTML notation
    ENGINE_RECORD(RollMultiplierData, multiplierValue, rollBalanceRequirement, color, colorLight)
};
