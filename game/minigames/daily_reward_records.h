#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "engine/math/vector3.h"
#include "game/worlds/record_codecs.h"
#include "game/worlds/world_records.h"

// The built-in records of the daily-reward box game.

struct DailyRewardBoxObjectData {
    std::string objectId;
    int32_t maxStrength = 3;  // damage levels; breaks on reaching maxStrength - 1
    int32_t maxHitCount = 3;  // hits per damage level
    std::string asset3DAddress;
    engine::Vector3 asset3DPos;
    engine::Vector3 asset3DScale;
    engine::Vector3 asset3DRotation;
    std::vector<std::string> asset2DAddress;  // sprite per damage level; the last serves higher ones
    engine::Vector3 asset2DPos;
    engine::Vector3 asset2DScale;
    ENGINE_RECORD(DailyRewardBoxObjectData, objectId, maxStrength, maxHitCount, asset3DAddress, asset3DPos,
                  asset3DScale, asset3DRotation, asset2DAddress, asset2DPos, asset2DScale)
};

struct DailyRewardWorldAssetsData {
    std::string backgroundAssetAddress;
    std::string diceAssetAddress;
    ENGINE_RECORD(DailyRewardWorldAssetsData, backgroundAssetAddress, diceAssetAddress)
};

// The game checks whether the assets and physics are set before using them.
struct DailyRewardWorldData {
    std::optional<DailyRewardWorldAssetsData> worldAssets;
    std::optional<WorldPhysicsSettingsData> worldPhysicsSettings;
    std::vector<DailyRewardBoxObjectData> boxObjects;
    ENGINE_RECORD(DailyRewardWorldData, worldAssets, worldPhysicsSettings, boxObjects)
};

// The box of each reveal, by objectId, in reveal order.
struct DailyRewardObjectsConfigData {
    std::vector<std::string> boxObjectIds;
    ENGINE_RECORD(DailyRewardObjectsConfigData, boxObjectIds)
};
