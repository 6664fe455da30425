// Object footprints and the generation of current layouts on the occupancy grid.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/core/debug_logs.h"
#include "game/core/static_data_manager.h"
#include "game/player/player_manager.h"
#include "game/worlds/bounds_utils.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/world_template_reader.h"
#include "game/worlds/worlds_manager.h"

namespace {

// Works out which grid cells each object's model covers and builds current layouts by copying
// entries from a full template into an empty one. Candidates are listed from a template together
// with their definitions, then tried one by one: the footprint is computed, checked against the
// occupancy grid if asked, and on success both the layout and the grid are updated. The layout and
// the grid must therefore describe the same template and change together. Removal touches the
// layout alone, so a grid has to be rebuilt after it. Candidates point into the template they were
// listed from and last only while its lists stay unchanged.
constexpr std::string_view kAll = "ALL";
constexpr std::string_view kAny = "ANY";

bool ValidGrid(const Metadata* metadata) { return metadata && WorldTemplateReader::IsValidGrid(*metadata); }

// Null without a static data manager or when it has no match; a footprint then shrinks to one
// cell, and listing skips the entry.
std::shared_ptr<const BoardObjectData> FindDefinition(std::string_view type, std::string_view subtype) {
    auto* statics = StaticDataManager::Instance();
    return statics ? statics->GetBoardObjectData(type, subtype) : nullptr;
}

// The entry that goes into a current layout for a candidate: the template's own, with an "ANY"
// subtype replaced by the one drawn when the candidate was listed.
Layout PlacedEntry(const BoardObjectGridData& candidate) {
    Layout entry = *candidate.layout;
    if (entry.itemSubtype == kAny && candidate.data) entry.itemSubtype = candidate.data->subType;
    return entry;
}

// How many whole cells an overhang adds: halves round away from zero. Clamped to a span no grid
// can exceed, so a huge or infinite model never overflows the conversion.
int32_t CellsFor(float overhang, float cellSize) {
    // Written as a negated comparison so that NaN also gives 0. With a cell size of 1, an overhang
    // of 0.4 adds no cell, 0.5 adds one and 1.5 adds two.
    if (!(overhang > 0.0f)) return 0;
    double n = std::round(static_cast<double>(overhang / cellSize));
    constexpr double kMaxSpan = 2.0 * WorldTemplateReader::kMaxGridSize;
    return static_cast<int32_t>(std::min(n, kMaxSpan));
}

// The level list of a cell, or none when the template's layout has no such list.
std::vector<Layout>* LevelList(WorldTemplate& worldTemplate, int32_t x, int32_t z, int32_t level) {
    if (x < 0 || z < 0 || level < 0) return nullptr;
    auto& rows = worldTemplate.layout;
    if (static_cast<size_t>(z) >= rows.size()) return nullptr;
    auto& columns = rows[static_cast<size_t>(z)];
    if (static_cast<size_t>(x) >= columns.size()) return nullptr;
    auto& levels = columns[static_cast<size_t>(x)];
    if (static_cast<size_t>(level) >= levels.size()) return nullptr;
    return &levels[static_cast<size_t>(level)];
}

bool InsideGrid(const Metadata& m, int32_t x, int32_t z, int32_t level) {
    return x >= 0 && x < m.width && z >= 0 && z < m.height && level >= 0 && level < m.depth;
}

std::string Describe(const BoardObjectGridData& candidate) {
    const Layout& entry = *candidate.layout;
    return "x = " + std::to_string(candidate.x) + " z = " + std::to_string(candidate.z) + " y = " +
           std::to_string(entry.level) + " type = " + entry.itemType + " subtype = " + PlacedEntry(candidate).itemSubtype;
}

// Indexes the grid unchecked, so the cells must already be clipped to the dimensions it was built
// with. An id appears once for each shared cell, so an object overlapping in two cells is named
// twice.
std::string OverlappingObjects(const std::vector<GridCellData>& cells, const WorldsManager::OccupancyGrid& grid) {
    std::string ids;
    for (const auto& cell : cells) {
        const std::string& held = grid[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.z)][static_cast<size_t>(cell.y)];
        if (!held.empty()) ids += held + ", ";
    }
    return ids;
}

// Places one candidate into current when its cell lies inside the grid, its footprint is not empty
// and, with the check on, every cell of the footprint is free. True when placed.
bool TryPlace(const BoardObjectGridData& candidate, WorldTemplate& current, WorldsManager::OccupancyGrid& grid,
              bool checkOccupancy, std::string_view logPrefix) {
    const Metadata* metadata = current.metadata.get();
    if (!candidate.layout || !ValidGrid(metadata)) return false;
    // The entry's own level decides where it is stored, not the index of the list it was read
    // from.
    const int32_t level = candidate.layout->level;
    auto cells = WorldsManager::GetObjectOccupancyCells(&candidate, metadata);
    std::vector<Layout>* list = InsideGrid(*metadata, candidate.x, candidate.z, level)
                                    ? LevelList(current, candidate.x, candidate.z, level)
                                    : nullptr;
    if (!list || cells.empty()) {
        DebugLogs::Log(std::string(logPrefix) + Describe(candidate) + " outside the grid");
        return false;
    }
    if (checkOccupancy && !WorldsManager::CanAddCellsToOccupancyGrid(cells, grid)) {
        DebugLogs::Log(std::string(logPrefix) + Describe(candidate) +
                       " overlappingObjects = " + OverlappingObjects(cells, grid));
        return false;
    }
    // The entry is stored once, in the list of its own cell, while the grid below marks the whole
    // footprint.
    list->push_back(PlacedEntry(candidate));
    WorldsManager::AddCellsToOccupancyGrid(cells, grid);
    return true;
}

// The first remaining candidate of exactly that level at the cell.
std::vector<BoardObjectGridData>::iterator FindPartner(std::vector<BoardObjectGridData>& candidates, int32_t x,
                                                       int32_t z, int32_t level) {
    return std::find_if(candidates.begin(), candidates.end(), [&](const BoardObjectGridData& c) {
        return c.x == x && c.z == z && c.layout && c.layout->level == level;
    });
}

}  // namespace

// Starts from the object's own cell and widens it on each side by the whole cells the scaled model
// reaches past that cell's edge. Without a definition the footprint stays one cell. An object
// partly outside the grid still yields its inner cells, so a non-empty result does not prove that
// its own cell is inside; TryPlace checks that separately.
std::vector<GridCellData> WorldsManager::GetObjectOccupancyCells(const BoardObjectGridData* objectGridData,
                                                                 const Metadata* gridMetadata) {
    std::vector<GridCellData> cells;
    if (!objectGridData || !objectGridData->layout || !ValidGrid(gridMetadata)) return cells;
    const BoardObjectGridData& candidate = *objectGridData;
    const Layout& entry = *candidate.layout;
    const float cs = gridMetadata->cellSize;
    int32_t xMin = candidate.x, xMax = candidate.x, zMin = candidate.z, zMax = candidate.z;
    int32_t yMin = entry.level, yMax = entry.level;

    // The definition found at listing time comes first, so that the footprint belongs to the same
    // subtype that PlacedEntry writes for an "ANY" entry.
    auto definition = candidate.data ? candidate.data : FindDefinition(entry.itemType, entry.itemSubtype);
    engine::Bounds box;
    if (definition) {
        box = definition->modelBounds;
        // Rotation comes before scale and offset, because the overhangs below are measured along
        // the grid axes.
        if (entry.rotationX != 0.0f || entry.rotationY != 0.0f || entry.rotationZ != 0.0f)
            box = BoundsUtils::ComputeRotatedBounds(box, {entry.rotationX, entry.rotationY, entry.rotationZ});
        const engine::Vector3 e = box.extents, c = box.center;
        const float s = definition->scale, h = cs / 2.0f;
        // Each side takes the model's reach from its origin minus the distance to the cell edge,
        // which an offset shifts. With cell size 1, scale 1, extent 1.5 and centre 0, both sides
        // overhang by 1, giving three cells. An offset of 0.5 makes that 0.5 below and 1.5 above,
        // which round to 1 and 2, giving four.
        xMin -= CellsFor((e.x - c.x) * s - (h + entry.offsetX), cs);
        xMax += CellsFor((e.x + c.x) * s - (h - entry.offsetX), cs);
        // The centre enters with the opposite sign from x and y, so a centre at positive z widens
        // the footprint towards lower z; the offset keeps the same sign as on the other axes.
        zMin -= CellsFor((e.z + c.z) * s - (h + entry.offsetZ), cs);
        zMax += CellsFor((e.z - c.z) * s - (h - entry.offsetZ), cs);
        yMin -= CellsFor((e.y - c.y) * s - (h + entry.offsetY), cs);
        yMax += CellsFor((e.y + c.y) * s - (h - entry.offsetY), cs);
    }
    DebugLogs::Log("[occGrid] GetObjectOccupancyCells(): x = " + std::to_string(candidate.x) +
                   " z = " + std::to_string(candidate.z) + " y = " + std::to_string(entry.level) +
                   " type = " + entry.itemType + " subtype = " + entry.itemSubtype +
                   " center = " + std::to_string(box.center.x) + "," + std::to_string(box.center.y) + "," +
                   std::to_string(box.center.z) + " extents = " + std::to_string(box.extents.x) + "," +
                   std::to_string(box.extents.y) + "," + std::to_string(box.extents.z));
    DebugLogs::Log("[occGrid] GetObjectOccupancyCells(): xMin = " + std::to_string(xMin) +
                   " xMax = " + std::to_string(xMax) + " zMin = " + std::to_string(zMin) +
                   " zMax = " + std::to_string(zMax) + " yMin = " + std::to_string(yMin) +
                   " yMax = " + std::to_string(yMax));

    // Cells outside the grid are left out; the loops only visit the part inside it.
    const std::string objectId = GridUtils::GetObjectId(PlacedEntry(candidate), candidate.x, candidate.z);
    for (int32_t cx = std::max(xMin, 0); cx <= std::min(xMax, gridMetadata->width - 1); ++cx)
        for (int32_t cz = std::max(zMin, 0); cz <= std::min(zMax, gridMetadata->height - 1); ++cz)
            for (int32_t cy = std::max(yMin, 0); cy <= std::min(yMax, gridMetadata->depth - 1); ++cy)
                cells.push_back({cx, cz, cy, objectId});
    return cells;
}

// Null when full is missing or its grid is invalid, so callers must check the result. The grid
// starts out entirely free because it is taken from the still empty template.
std::shared_ptr<WorldTemplate> WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(
    const std::shared_ptr<const WorldTemplate>& full) {
    if (!full || !ValidGrid(full->metadata.get())) return nullptr;
    auto current = CreateAndInitWorldTemplate(full);
    auto grid = GetOccupancyGrid(current.get());
    AddAllUsedObjectsToWorldLayout(full.get(), current.get(), grid);
    return current;
}

// Does not return null: a missing full gives a blank template, and an invalid grid gives one with
// version and metadata but no layout. The metadata object is shared with full, not copied. For
// width 4, height 3 and depth 2, the layout has 3 rows of 4 columns with 2 level lists each.
std::shared_ptr<WorldTemplate> WorldsManager::CreateAndInitWorldTemplate(const std::shared_ptr<const WorldTemplate>& full) {
    auto result = std::make_shared<WorldTemplate>();
    if (!full) return result;
    result->version = full->version;
    result->metadata = full->metadata;
    if (!ValidGrid(full->metadata.get())) return result;
    const Metadata& m = *full->metadata;
    result->layout.assign(static_cast<size_t>(m.height),
                          std::vector<std::vector<std::vector<Layout>>>(
                              static_cast<size_t>(m.width), std::vector<std::vector<Layout>>(static_cast<size_t>(m.depth))));
    return result;
}

// An invalid template gives an empty grid, on which every checked placement fails. Where objects
// overlap, the later one in template order owns the cell. Entries without a definition are not
// listed and so leave their cells free.
WorldsManager::OccupancyGrid WorldsManager::GetOccupancyGrid(const WorldTemplate* worldTemplate) {
    OccupancyGrid grid;
    if (!worldTemplate || !ValidGrid(worldTemplate->metadata.get())) return grid;
    const Metadata& m = *worldTemplate->metadata;
    grid.assign(static_cast<size_t>(m.width),
                std::vector<std::vector<std::string>>(static_cast<size_t>(m.height),
                                                      std::vector<std::string>(static_cast<size_t>(m.depth))));
    for (const auto& candidate : GetBoardObjectsDataForType(worldTemplate, kAll))
        AddCellsToOccupancyGrid(GetObjectOccupancyCells(&candidate, &m), grid);
    return grid;
}

void WorldsManager::AddAllUsedObjectsToWorldLayout(const WorldTemplate* full, WorldTemplate* current,
                                                   OccupancyGrid& grid) {
    // The order sets the priority. Static and unbreakable objects go in unconditionally and claim
    // their cells, the crown then picks among the spots left free, and breakables fill what
    // remains; placed earlier, they could block every crown spot.
    AddObjectsTypeToWorldLayout(full, current, grid, "STATIC", true, 0, false);
    AddObjectsTypeToWorldLayout(full, current, grid, "UNBREAKABLE", true, 0, false);
    AddObjectsTypeToWorldLayout(full, current, grid, "CROWN", false, 1, true);
    // As many breakables as the server says the world holds at most; none for a world it does not list.
    auto* player = PlayerManager::Instance();
    const int32_t breakables =
        player && current && current->metadata ? player->GetWorldBreakablesMaxCount(current->metadata->worldId) : 0;
    AddObjectsTypeToWorldLayout(full, current, grid, "BREAKABLE", false, breakables, true);
}

std::vector<BoardObjectGridData> WorldsManager::GetBoardObjectsDataForType(const WorldTemplate* worldTemplate,
                                                                           std::string_view objectsType) {
    std::vector<BoardObjectGridData> candidates;
    if (!worldTemplate) return candidates;
    const auto& rows = worldTemplate->layout;
    for (size_t z = 0; z < rows.size(); ++z)
        for (size_t x = 0; x < rows[z].size(); ++x)
            for (size_t k = 0; k < rows[z][x].size(); ++k)
                for (const Layout& entry : rows[z][x][k]) {
                    if (objectsType != kAll && entry.itemType != objectsType) continue;
                    // Applies to a request for "EMPTY" as well, so such entries are never
                    // candidates.
                    if (entry.itemType == "EMPTY") continue;
                    auto definition = FindDefinition(entry.itemType, entry.itemSubtype);
                    if (!definition) {
                        DebugLogs::Log("[WorldsManager] GetBoardObjectsDataForType() object data not found: x = " +
                                       std::to_string(x) + ", z = " + std::to_string(z) + ", y = " +
                                       std::to_string(k) + ", type = " + entry.itemType +
                                       ", subtype = " + entry.itemSubtype);
                        continue;
                    }
                    // Stores the address of the entry, which removal later uses to identify it,
                    // and the definition, so that an "ANY" subtype is settled once for each
                    // listing.
                    candidates.push_back({static_cast<int32_t>(x), static_cast<int32_t>(z), &entry, std::move(definition)});
                }
    return candidates;
}

// A cell outside the grid counts as taken. An empty list passes, which is why TryPlace rejects
// empty footprints beforehand.
bool WorldsManager::CanAddCellsToOccupancyGrid(const std::vector<GridCellData>& cells, const OccupancyGrid& grid) {
    for (const auto& cell : cells) {
        if (cell.x < 0 || cell.z < 0 || cell.y < 0 || static_cast<size_t>(cell.x) >= grid.size()) return false;
        const auto& column = grid[static_cast<size_t>(cell.x)];
        if (static_cast<size_t>(cell.z) >= column.size()) return false;
        const auto& levels = column[static_cast<size_t>(cell.z)];
        if (static_cast<size_t>(cell.y) >= levels.size() || !levels[static_cast<size_t>(cell.y)].empty()) return false;
    }
    return true;
}

// Overwrites whatever held the cell, so after unchecked placements the grid names only the latest
// object there. Cells outside the grid are skipped.
void WorldsManager::AddCellsToOccupancyGrid(const std::vector<GridCellData>& cells, OccupancyGrid& grid) {
    for (const auto& cell : cells) {
        if (cell.x < 0 || cell.z < 0 || cell.y < 0 || static_cast<size_t>(cell.x) >= grid.size()) continue;
        auto& column = grid[static_cast<size_t>(cell.x)];
        if (static_cast<size_t>(cell.z) >= column.size()) continue;
        auto& levels = column[static_cast<size_t>(cell.z)];
        if (static_cast<size_t>(cell.y) >= levels.size()) continue;
        levels[static_cast<size_t>(cell.y)] = cell.objectId;
    }
}

void WorldsManager::AddAllObjectsTypeToWorldTemplateCurrent(const WorldTemplate* full, WorldTemplate* current,
                                                            const std::vector<BoardObjectGridData>& candidates,
                                                            OccupancyGrid& grid, bool checkOccupancy) {
    if (!full || !current || candidates.empty()) return;
    for (const auto& candidate : candidates)
        TryPlace(candidate, *current, grid, checkOccupancy,
                 "[occGrid] AddAllObjectsTypeToWorldTemplateCurrent(): cannot add: ");
}

// Draws candidates until enough are placed or none are left, so it may place fewer than asked.
// Each turn removes at least one candidate, whether or not it fitted, which guarantees that the
// loop ends. Say the count is 2 and a cell has candidates at levels 0 and 1: drawing the upper one
// places the ground one and then the upper, if both fit. With a count of 1, only the ground one
// goes in.
bool WorldsManager::AddRandomObjectsTypeToWorldTemplateCurrent(const WorldTemplate* full, WorldTemplate* current,
                                                               std::vector<BoardObjectGridData>& candidates,
                                                               OccupancyGrid& grid, int32_t objectsCount,
                                                               bool checkOccupancy) {
    // Asking for 0 objects succeeds even without candidates; asking for more with nothing to
    // choose from fails, as does a negative count.
    if (!full || !current || candidates.empty() || objectsCount < 1) return objectsCount == 0;
    constexpr std::string_view kPrefix = "[occGrid] AddRandomObjectsTypeToWorldTemplateCurrent(): cannot add";
    int32_t placed = 0;
    while (placed < objectsCount && !candidates.empty()) {
        const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        // A copy, because the erasures below shift the elements and would leave a reference naming
        // another candidate.
        const BoardObjectGridData pick = candidates[index];
        // A candidate without a layout counts as ground level, where TryPlace refuses it and it is
        // erased.
        const int32_t level = pick.layout ? pick.layout->level : 0;
        if (level < 1) {
            if (TryPlace(pick, *current, grid, checkOccupancy, std::string(kPrefix) + ": ")) ++placed;
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        // An upper object stands on a ground one: the cell's ground candidate goes first, then
        // the first of its level 1 while the count allows.
        if (auto ground = FindPartner(candidates, pick.x, pick.z, 0); ground != candidates.end()) {
            if (TryPlace(*ground, *current, grid, checkOccupancy, std::string(kPrefix) + " groundObjectIndex: ")) ++placed;
            candidates.erase(ground);
        }
        // The ground object may have used up the count, in which case the upper one is left out.
        if (placed < objectsCount && !candidates.empty()) {
            // With several level 1 candidates at the cell, this may find another one than the
            // pick, which then stays available for a later draw.
            if (auto upper = FindPartner(candidates, pick.x, pick.z, 1); upper != candidates.end()) {
                if (TryPlace(*upper, *current, grid, checkOccupancy, std::string(kPrefix) + " upperObjectIndex: "))
                    ++placed;
                candidates.erase(upper);
            }
        }
        // The partner searches cover only levels 0 and 1, so a higher pick is still in the list.
        // It is dropped without being placed; left in, it could be drawn again without end.
        if (level >= 2) {
            auto self = std::find_if(candidates.begin(), candidates.end(), [&](const BoardObjectGridData& c) {
                return c.layout == pick.layout && c.x == pick.x && c.z == pick.z;
            });
            if (self != candidates.end()) candidates.erase(self);
        }
    }
    return placed == objectsCount;
}

void WorldsManager::AddObjectsTypeToWorldLayout(const WorldTemplate* full, WorldTemplate* current, OccupancyGrid& grid,
                                                std::string_view objectsType, bool all, int32_t randomCount,
                                                bool checkOccupancy) {
    // The candidates come from full, so placing them in current cannot disturb the entries they
    // point to. A random placement that falls short is not reported to the caller.
    auto candidates = GetBoardObjectsDataForType(full, objectsType);
    if (all)
        AddAllObjectsTypeToWorldTemplateCurrent(full, current, candidates, grid, checkOccupancy);
    else
        AddRandomObjectsTypeToWorldTemplateCurrent(full, current, candidates, grid, randomCount, checkOccupancy);
}

void WorldsManager::RemoveObjectsTypeFromWorldLayout(WorldTemplate* current, std::string_view objectsType, bool all,
                                                     int32_t /*randomCount*/) {
    if (!all) {
        DebugLogs::Log("RemoveObjectsTypeFromWorldLayout() not implemented for parameter all = false");
        return;
    }
    // The list has to be gathered from current itself, since removal recognises entries by
    // address.
    RemoveAllObjectsTypeFromWorldTemplateCurrent(current, GetBoardObjectsDataForType(current, objectsType));
}

// After this call the candidates' layout pointers are no longer usable, and an occupancy grid
// built earlier still shows the removed objects.
void WorldsManager::RemoveAllObjectsTypeFromWorldTemplateCurrent(WorldTemplate* current,
                                                                 const std::vector<BoardObjectGridData>& candidates) {
    if (!current) return;
    // Later entries first, so removing one never moves an entry still to be removed.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (!it->layout) continue;
        auto* list = LevelList(*current, it->x, it->z, it->layout->level);
        if (!list) continue;
        // Comparing addresses removes exactly the listed entry even if the list holds an equal
        // one. An entry is sought in the list of its own level, where TryPlace puts it.
        auto found = std::find_if(list->begin(), list->end(), [&](const Layout& e) { return &e == it->layout; });
        if (found != list->end()) list->erase(found);
    }
}
