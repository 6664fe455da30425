// The super crown's relocation counters and its move to another crown spot.
#include <algorithm>

#include "engine/core/random.h"
#include "game/core/debug_logs.h"
#include "game/player/player_manager.h"
#include "game/worlds/worlds_manager.h"

// Keeps a countdown of rolls for each world's super crown and moves the crown to another spot. Two
// event handlers feed the player's dice game or tourney data into one shared update, which redraws
// or lowers the world's counter and saves it. The move is a separate call that edits the current
// layout and does not read the counter. Until the counter records are loaded or initialised, the
// getter returns null and the updates do nothing. A draw includes both limits, because the random
// upper bound is exclusive: limits 3 and 6 give 3, 4, 5 or 6.
int32_t WorldsManager::DrawChangeLocationRolls() const {
    const int32_t low = superCrownChangeLocationRollsMin;
    const int32_t high = std::max(low, superCrownChangeLocationRollsMax);
    return engine::Random::Range(low, high + 1);
}

// The pointer leads into a vector, so adding another world's record or replacing the records
// leaves it dangling; fetch it again instead of keeping it. Changes made through it reach the file
// only when the caller saves.
WorldSuperCrownObjectSaveData* WorldsManager::GetWorldSuperCrownObjectSaveData(const std::string& worldId) {
    if (!worldsSuperCrownSaveData) return nullptr;
    for (auto& world : worldsSuperCrownSaveData->worldsSaveData)
        if (world.worldId == worldId) return &world.superCrownSaveData;
    WorldSuperCrownSaveData& added = worldsSuperCrownSaveData->worldsSaveData.emplace_back();
    added.worldId = worldId;
    added.superCrownSaveData.remainingRollsUntilChangeLocation = DrawChangeLocationRolls();
    SaveWorldsSuperCrownSaveData();
    return &added.superCrownSaveData;
}

void WorldsManager::ResetWorldSuperCrownChangeLocationSave(const std::string& worldId) {
    if (auto* record = GetWorldSuperCrownObjectSaveData(worldId))
        record->remainingRollsUntilChangeLocation = DrawChangeLocationRolls();
}

void WorldsManager::OnDiceGameEndSuperCrownUpdate(const std::string& worldId) {
    auto* player = PlayerManager::Instance();
    if (!player || !player->diceGameEndData || !player->superCrown) return;
    SuperCrownUpdateRemainingRollsUntilChangeLocation(worldId, player->diceGameEndData->hasDestroyedSuperCrown,
                                                      player->superCrown->remainingRollsUntilSpawn);
}

// Takes the crown state from the tourney session, not from the player's own crown data; with
// either missing, the counter and its file stay as they are.
void WorldsManager::OnUpdatePlayerTourneySessionSuperCrownUpdate(const std::string& worldId) {
    auto* player = PlayerManager::Instance();
    if (!player || !player->playerTourneySessionData || !player->playerTourneySessionData->superCrown) return;
    const auto& session = *player->playerTourneySessionData;
    SuperCrownUpdateRemainingRollsUntilChangeLocation(worldId, session.hasDestroyedSuperCrown,
                                                      session.superCrown->remainingRollsUntilSpawn);
}

// A destroyed crown starts a new countdown; otherwise a roll counts only while the crown is on the
// board. A counter of 2 goes to 1, then 0, and stays at 0 until it is redrawn.
void WorldsManager::SuperCrownUpdateRemainingRollsUntilChangeLocation(const std::string& worldId,
                                                                     bool hasDestroyedSuperCrown,
                                                                     int32_t remainingRollsUntilSpawn) {
    auto* record = GetWorldSuperCrownObjectSaveData(worldId);
    if (!record) return;
    if (hasDestroyedSuperCrown)
        record->remainingRollsUntilChangeLocation = DrawChangeLocationRolls();
    else if (remainingRollsUntilSpawn == 0)  // on the board
        record->remainingRollsUntilChangeLocation = std::max(0, record->remainingRollsUntilChangeLocation - 1);
    SaveWorldsSuperCrownSaveData();
}

void WorldsManager::ChangeSuperCrownLocation(std::string_view worldId) {
    ChangeSuperCrownLocation(GetWorldTemplateFull(worldId).get(), GetWorldTemplateCurrent(worldId).get());
}

void WorldsManager::ChangeSuperCrownLocation(const WorldTemplate* full, WorldTemplate* current) {
    DebugLogs::Log("[superCrown] ChangeSuperCrownLocation()");
    if (!full || !current) return;
    auto prev = GetBoardObjectsDataForType(current, "CROWN");
    if (prev.empty()) return;
    const int32_t prevX = prev[0].x, prevZ = prev[0].z;
    DebugLogs::Log("[superCrown] ChangeSuperCrownLocation() prevData: x = " + std::to_string(prevX) +
                   ", z = " + std::to_string(prevZ));
    // The previous crowns outlive their removal from current, as the way back.
    std::vector<Layout> prevEntries;
    prevEntries.reserve(prev.size());
    for (const auto& candidate : prev) prevEntries.push_back(*candidate.layout);
    // The listed pointers lead into current's own lists, which the removal below changes, so they
    // are turned to the copies first.
    for (size_t i = 0; i < prev.size(); ++i) prev[i].layout = &prevEntries[i];

    RemoveObjectsTypeFromWorldLayout(current, "CROWN", true, 0);
    // Built after the removal, so the old crown's footprint does not block a neighbouring spot.
    auto grid = GetOccupancyGrid(current);
    auto candidates = GetBoardObjectsDataForType(full, "CROWN");
    // Compares the cell only, so crowns of every level at the old cell drop out.
    std::erase_if(candidates, [&](const BoardObjectGridData& c) { return c.x == prevX && c.z == prevZ; });
    if (AddRandomObjectsTypeToWorldTemplateCurrent(full, current, candidates, grid, 1, true)) {
        DebugLogs::Log("[superCrown] ChangeSuperCrownLocation() use another location");
    } else {
        DebugLogs::Log("[superCrown] ChangeSuperCrownLocation() use prev location");
        // With a count of 1, the failed attempt placed nothing, so this cannot leave two crowns.
        AddRandomObjectsTypeToWorldTemplateCurrent(full, current, prev, grid, 1, true);
    }
    auto now = GetBoardObjectsDataForType(current, "CROWN");
    if (!now.empty())
        DebugLogs::Log("[superCrown] ChangeSuperCrownLocation() currData: x = " + std::to_string(now[0].x) +
                       ", z = " + std::to_string(now[0].z));
    SaveWorldsCatalogTemplateCurrentSaveData();
}

void WorldsManager::InitAllWorldsSuperCrownObjectsSave() {
    // Discards all earlier counters. Without a player the records exist but are empty, and the
    // getter then adds worlds on demand.
    worldsSuperCrownSaveData = WorldsSuperCrownSaveData{};
    if (auto* player = PlayerManager::Instance())
        for (const auto& world : player->playerData.worldDefinitionDTOs) {
            WorldSuperCrownSaveData& entry = worldsSuperCrownSaveData->worldsSaveData.emplace_back();
            entry.worldId = world.worldId;
            entry.superCrownSaveData.remainingRollsUntilChangeLocation = DrawChangeLocationRolls();
        }
    SaveWorldsSuperCrownSaveData();
}
