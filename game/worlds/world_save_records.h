#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/record.h"

// The worlds' local save records: the states of the saved board objects ("wsd.dat") and the super
// crown's relocation counters ("wscsd.dat").

struct WorldBoardObjectSaveData {
    // Travels as its number.
    enum class ObjectSaveState : int32_t {
        None = 0,       // never written
        Init = 1,       // present and new: shown with its intro effect
        Active = 2,     // present
        Destroyed = 3,  // broken, not shown
    };

    std::string objectType;  // a BoardObjectType name
    std::string objectId;
    ObjectSaveState saveState = ObjectSaveState::None;
    ENGINE_RECORD(WorldBoardObjectSaveData, objectType, objectId, saveState)
};

struct WorldSaveData {
    std::string worldId;
    std::vector<WorldBoardObjectSaveData> objectsSaveData;  // in the order of the world's current layout
    ENGINE_RECORD(WorldSaveData, worldId, objectsSaveData)
};

struct WorldsSaveData {
    std::vector<WorldSaveData> worldsSaveData;
    ENGINE_RECORD(WorldsSaveData, worldsSaveData)
};

struct WorldSuperCrownObjectSaveData {
    int32_t remainingRollsUntilChangeLocation = 0;
    ENGINE_RECORD(WorldSuperCrownObjectSaveData, remainingRollsUntilChangeLocation)
};

struct WorldSuperCrownSaveData {
    std::string worldId;
    WorldSuperCrownObjectSaveData superCrownSaveData;
    ENGINE_RECORD(WorldSuperCrownSaveData, worldId, superCrownSaveData)
};

struct WorldsSuperCrownSaveData {
    std::vector<WorldSuperCrownSaveData> worldsSaveData;
    ENGINE_RECORD(WorldsSuperCrownSaveData, worldsSaveData)
};
