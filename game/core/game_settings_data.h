#pragma once
#include <cstdint>

#include "engine/data/record.h"

// Built-in game settings. Only ConnectBonusRolls is read (the connect-account badge).
struct GameSettingsData {
    bool StoreStatus = false;
    int32_t WelcomeBonusRolls = 0;
    int32_t ConnectBonusRolls = 0;
    ENGINE_RECORD(GameSettingsData, StoreStatus, WelcomeBonusRolls, ConnectBonusRolls)
};
