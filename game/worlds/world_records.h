#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "game/worlds/record_codecs.h"

// The plain records of the worlds and their boards: the built-in world and board-object
// catalogues, the map templates and the small records layout generation works with.

struct WorldAssetsData {
    std::string thumbnail;
    std::string background;
    std::string dice;
    std::string groundAndSideWalls;
    std::string backWall;
    std::string jackpotImage;
    std::string unlockedPopupImage;
    std::string homepageStatusImage;
    ENGINE_RECORD(WorldAssetsData, thumbnail, background, dice, groundAndSideWalls, backWall, jackpotImage,
                  unlockedPopupImage, homepageStatusImage)
};

struct ATMWorldAssetsData {
    std::string attackDiceAssetAddress;
    std::string cashoutDiceAssetAddress;
    std::string backgroundAssetAddress;
    std::string floorAssetAddress;
    ENGINE_RECORD(ATMWorldAssetsData, attackDiceAssetAddress, cashoutDiceAssetAddress, backgroundAssetAddress,
                  floorAssetAddress)
};

// The dice and surface physics of one board; each data asset overrides these.
struct WorldPhysicsSettingsData {
    float maxAngularVelocity = 50.0f;
    float diceMass = 7.0f;
    float diceDrag = 0.1f;
    float diceAngularDrag = 0.5f;
    float diceDynamicFriction = 0.01f;
    float diceStaticFriction = 0.01f;
    float diceBounciness = 0.01f;
    float surfaceDynamicFriction = 0.01f;
    float surfaceStaticFriction = 0.01f;
    float surfaceBounciness = 0.1f;
    engine::Vector3 startPosition;
    engine::Vector3 startRotation;
    engine::Vector3 startScale = engine::Vector3::One();
    engine::Vector3 minRandomForceValue;
    engine::Vector3 maxRandomForceValue;
    engine::Vector3 minRandomTorqueValue;
    engine::Vector3 maxRandomTorqueValue;
    float speedUpMultiplier = 0.0f;
    float slowDownMultiplier = 0.0f;
    ENGINE_RECORD(WorldPhysicsSettingsData, maxAngularVelocity, diceMass, diceDrag, diceAngularDrag,
                  diceDynamicFriction, diceStaticFriction, diceBounciness, surfaceDynamicFriction,
                  surfaceStaticFriction, surfaceBounciness, startPosition, startRotation, startScale,
                  minRandomForceValue, maxRandomForceValue, minRandomTorqueValue, maxRandomTorqueValue,
                  speedUpMultiplier, slowDownMultiplier)
};

// One world of the built-in catalogue; shared read-only by every reader.
struct WorldData {
    std::string worldId;
    WorldAssetsData worldAssets;
    WorldPhysicsSettingsData worldPhysicsSettings;
    ATMWorldAssetsData worldAssetsATM;
    ENGINE_RECORD(WorldData, worldId, worldAssets, worldPhysicsSettings, worldAssetsATM)
};

struct ATMWorldData {
    std::string worldId;
    ATMWorldAssetsData worldAssets;
    WorldPhysicsSettingsData worldPhysicsSettings;
    ENGINE_RECORD(ATMWorldData, worldId, worldAssets, worldPhysicsSettings)
};

// The built-in worlds in catalogue order (also the order templates are requested in).
struct WorldsCatalogData {
    std::vector<std::shared_ptr<const WorldData>> worldsCatalog;
    ENGINE_RECORD(WorldsCatalogData, worldsCatalog)
};

// ---- Board objects ----

struct BoardObjectBehaviourData {
    ENGINE_RECORD(BoardObjectBehaviourData)
};

struct BoardObjectBehaviourDynamicAddForceData : BoardObjectBehaviourData {
    float speedMultiplier = 0.2f;
    float activeTime = 1.0f;
    float inactiveTime = 1.0f;
    ENGINE_RECORD_DERIVED(BoardObjectBehaviourDynamicAddForceData, BoardObjectBehaviourData, speedMultiplier,
                          activeTime, inactiveTime)
};

struct BoardObjectBehaviourDynamicMovingData : BoardObjectBehaviourData {
    float speed = 1.0f;
    float targetWaitTime = 1.0f;
    std::vector<int32_t> targets;
    bool teleportToStart = false;
    float teleportWaitTimeMin = 0.0f;
    float teleportWaitTimeMax = 0.0f;
    ENGINE_RECORD_DERIVED(BoardObjectBehaviourDynamicMovingData, BoardObjectBehaviourData, speed, targetWaitTime,
                          targets, teleportToStart, teleportWaitTimeMin, teleportWaitTimeMax)
};

// The moving fields first, then the bob.
struct BoardObjectBehaviourDynamicSineMovingData : BoardObjectBehaviourDynamicMovingData {
    float frequency = 20.0f;
    float magnitude = 0.5f;
    ENGINE_RECORD_DERIVED(BoardObjectBehaviourDynamicSineMovingData, BoardObjectBehaviourDynamicMovingData,
                          frequency, magnitude)
};

struct BoardObjectBehavioursData {
    bool hasBehaviourDestroyableData = false;
    bool hasBehaviourUndestroyableData = false;
    bool hasBehaviourDynamicAddForce = false;
    std::optional<BoardObjectBehaviourDynamicAddForceData> behaviourDynamicAddForceData;
    bool hasBehaviourDynamicMoving = false;
    std::optional<BoardObjectBehaviourDynamicMovingData> behaviourDynamicMovingData;
    bool hasBehaviourSave = false;
    bool hasBehaviourWaveDrop = false;
    bool hasBehaviourDynamicSineMoving = false;
    std::optional<BoardObjectBehaviourDynamicSineMovingData> behaviourDynamicSineMovingData;
    bool hasBehaviourDynamicObstacleCollideEffect = false;
    bool hasBehaviourCrown = false;
    ENGINE_RECORD(BoardObjectBehavioursData, hasBehaviourDestroyableData, hasBehaviourUndestroyableData,
                  hasBehaviourDynamicAddForce, behaviourDynamicAddForceData, hasBehaviourDynamicMoving,
                  behaviourDynamicMovingData, hasBehaviourSave, hasBehaviourWaveDrop, hasBehaviourDynamicSineMoving,
                  behaviourDynamicSineMovingData, hasBehaviourDynamicObstacleCollideEffect, hasBehaviourCrown)
};

// One object kind of the built-in catalogue; looked up by type and subtype text.
struct BoardObjectData {
    std::string type;     // a BoardObjectType name
    std::string subType;  // matched against a template entry's itemSubtype
    std::string modelAddress;
    engine::Bounds modelBounds;  // model space, unscaled, centre relative to the origin
    float scale = 1.0f;
    std::optional<BoardObjectBehavioursData> behaviours;
    ENGINE_RECORD(BoardObjectData, type, subType, modelAddress, modelBounds, scale, behaviours)
};

struct BoardObjectsCatalogData {
    std::vector<std::shared_ptr<const BoardObjectData>> staticObjects;
    std::vector<std::shared_ptr<const BoardObjectData>> breakableObjects;
    std::vector<std::shared_ptr<const BoardObjectData>> unbreakableObjects;
    std::vector<std::shared_ptr<const BoardObjectData>> crownObjects;
    ENGINE_RECORD(BoardObjectsCatalogData, staticObjects, breakableObjects, unbreakableObjects, crownObjects)
};

// ---- Map templates ----

struct Metadata {
    std::string worldId;
    float cellSize = 0.0f;
    int32_t width = 0;   // columns (x)
    int32_t height = 0;  // rows (z)
    int32_t depth = 0;   // levels (y)
    std::vector<std::string> itemTypes;
    std::vector<std::string> breakableSubtypes;
    std::vector<std::string> unbreakableSubtypes;
    std::vector<std::string> staticSubtypes;
    std::vector<std::string> crownSubtypes;
    ENGINE_RECORD(Metadata, worldId, cellSize, width, height, depth, itemTypes, breakableSubtypes,
                  unbreakableSubtypes, staticSubtypes, crownSubtypes)
};

// One object entry of a template cell.
struct Layout {
    int32_t level = 0;
    std::string itemType;     // a BoardObjectType name; "EMPTY" is a placeholder
    std::string itemSubtype;  // or "ANY"
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetZ = 0.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationZ = 0.0f;
    ENGINE_RECORD(Layout, level, itemType, itemSubtype, offsetX, offsetY, offsetZ, rotationX, rotationY, rotationZ)
};

// layout[z][x][k] is the list of entries of column x, row z, level list k.
using TemplateLayout = std::vector<std::vector<std::vector<std::vector<Layout>>>>;

// A world's map template. The metadata is shared: a generated template points at the same
// record as the full template it came from. No metadata: lookups by world id skip it.
struct WorldTemplate {
    float version = 0.0f;
    std::shared_ptr<const Metadata> metadata;
    TemplateLayout layout;
    ENGINE_RECORD(WorldTemplate, version, metadata, layout)
};

// The older nesting (layout[z][x] is the list of entries); nothing uses it.
struct WorldTemplateOld {
    float version = 0.0f;
    std::shared_ptr<const Metadata> metadata;
    std::vector<std::vector<std::vector<Layout>>> layout;
    ENGINE_RECORD(WorldTemplateOld, version, metadata, layout)
};

struct WorldsCatalogTemplate {
    std::vector<std::shared_ptr<WorldTemplate>> catalog;
    ENGINE_RECORD(WorldsCatalogTemplate, catalog)
};

// A candidate of layout generation. `layout` points at the template's own entry and is valid
// while that template is alive and unchanged. `data` is the definition the candidate was listed
// with: for an "ANY" entry the one drawn then, so its footprint, its id and the entry placed for it
// all agree on one subtype.
struct BoardObjectGridData {
    int32_t x = 0;
    int32_t z = 0;
    const Layout* layout = nullptr;
    std::shared_ptr<const BoardObjectData> data;
};

// One cell covered by an object.
struct GridCellData {
    int32_t x = 0;
    int32_t z = 0;
    int32_t y = 0;  // level
    std::string objectId;
    ENGINE_RECORD(GridCellData, x, z, y, objectId)
};

// The super crown's state as the server sends it.
struct SuperCrownData {
    std::optional<std::string> uid;
    std::optional<std::string> worldId;
    int32_t totalLifePoints = 0;
    int32_t remainingLifePoints = 0;
    int32_t destroyCrownPrize = 0;
    int32_t remainingRollsUntilSpawn = 0;  // 0: on the board
    int32_t simulatedRemainingLifePoints = 0;  // device only: lowered during the computed throw
    ENGINE_RECORD(SuperCrownData, uid, worldId, totalLifePoints, remainingLifePoints, destroyCrownPrize,
                  remainingRollsUntilSpawn, simulatedRemainingLifePoints)
};
