#pragma once
#include "engine/data/record.h"
#include "game/worlds/world_records.h"

// The dice and surface physics of one ATM scene, carried by the scene (each ATM scene has its own).
struct ATMWorldDataSO {
    WorldPhysicsSettingsData ATMWorldPhysicsSettings;
    ENGINE_RECORD(ATMWorldDataSO, ATMWorldPhysicsSettings)
};
