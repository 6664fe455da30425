// Arbitrary bytes as a world's map template, the way the server sends it and the way the built-in
// data holds it, then through the worlds manager: every template that is taken is laid out on the
// occupancy grid, its objects positioned and its crown moved. Nothing may crash, and nothing may
// be placed outside the grid the template's metadata declares.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "game/core/static_data_manager.h"
#include "game/net/requests/roll_requests.h"
#include "game/player/player_manager.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/world_template_reader.h"
#include "game/worlds/worlds_manager.h"

namespace {

// Only the save flag is set on the behaviours; every other flag and data member keeps its default.
// All kinds in the catalogue are made here, so they differ in type, bounds and scale alone.
std::shared_ptr<BoardObjectData> Kind(const char* type, const char* subtype, engine::Vector3 center,
                                      engine::Vector3 extents, float scale) {
    auto data = std::make_shared<BoardObjectData>();
    data->type = type;
    data->subType = subtype;
    data->modelBounds.center = center;
    data->modelBounds.extents = extents;
    data->scale = scale;
    BoardObjectBehavioursData behaviours;
    behaviours.hasBehaviourSave = true;
    data->behaviours = behaviours;
    return data;
}

// One app with the managers the generation reads, made once.
struct World {
    World() {
        auto* root = engine::GameObject::Create("managers");
        statics = root->AddComponent<StaticDataManager>();
        player = root->AddComponent<PlayerManager>();
        worlds = root->AddComponent<WorldsManager>();
        BoardObjectsCatalogData catalog;
        catalog.staticObjects = {Kind("STATIC", "DUMPSTER", {0, 0.05f, 0}, {0.45f, 0.45f, 0.4f}, 1)};
        catalog.unbreakableObjects = {Kind("UNBREAKABLE", "GROUP1", {0.3f, 0, 0}, {1.2f, 0.3f, 0.45f}, 1)};
        catalog.crownObjects = {Kind("CROWN", "SUPER_CROWN", {0, 0.1f, 0}, {0.4f, 0.45f, 0.4f}, 1),
                                Kind("CROWN", "SUPER_CROWN_GOLD", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 2)};
        // The last kind stretches the arithmetic: extents of 1e30 at a scale of 1e10 multiply to
        // 1e40, beyond the largest float of about 3.4e38, so the product becomes infinity. Code
        // that turns bounds into cells has to survive that.
        catalog.breakableObjects = {Kind("BREAKABLE", "CRATE", {0, 0, 0}, {0.35f, 0.35f, 0.35f}, 1),
                                    Kind("BREAKABLE", "TALL", {0, 0.5f, 0}, {0.35f, 1.0f, 0.35f}, 1),
                                    Kind("BREAKABLE", "HUGE", {0, 0, 0}, {1e30f, 1e30f, 1e30f}, 1e10f)};
        statics->boardObjectsCatalogData = catalog;
    }
    // A member, so it is constructed before the constructor body creates the managers' node.
    engine::App app;
    StaticDataManager* statics = nullptr;
    PlayerManager* player = nullptr;
    WorldsManager* worlds = nullptr;
};

// The layout is indexed [z][x][level], so height counts rows, width the columns of a row and depth
// the levels of a column. The metadata must be present. A negative dimension turns into a huge
// size_t in the cast, matches no real size and aborts too.
void CheckInsideGrid(const WorldTemplate& current) {
    const Metadata& m = *current.metadata;
    if (current.layout.size() != static_cast<size_t>(m.height)) std::abort();
    for (const auto& row : current.layout) {
        if (row.size() != static_cast<size_t>(m.width)) std::abort();
        for (const auto& column : row) {
            if (column.size() != static_cast<size_t>(m.depth)) std::abort();
            // An entry must sit in the list of its own level: one with level 2 found in column[1]
            // aborts. The wildcard subtype "ANY" must have been replaced by a concrete one by now.
            for (size_t k = 0; k < column.size(); ++k)
                for (const auto& entry : column[k])
                    if (entry.level != static_cast<int32_t>(k) || entry.itemSubtype == "ANY") std::abort();
        }
    }
}

void LayOut(World& world, const std::shared_ptr<WorldTemplate>& full, uint8_t breakables) {
    PlayerWorldProgressData progress;
    progress.worldId = full->metadata ? full->metadata->worldId : std::string();
    // Integer division keeps the count within the maximum: a byte of 255 gives 127 of 255, 1 gives
    // 0 of 1, and 0 gives 0 of 0.
    progress.breakablesCount = breakables / 2;
    progress.breakablesCountMax = breakables;
    // The whole list is replaced, so progress from an earlier input does not linger in the player,
    // which outlives the call.
    world.player->playerData.worldDefinitionDTOs = {progress};

    auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full);
    // No template back means this one was refused, and there is nothing to check.
    if (!current) return;
    CheckInsideGrid(*current);
    const Metadata& m = *current->metadata;
    for (const auto& candidate : WorldsManager::GetBoardObjectsDataForType(current.get(), "ALL")) {
        const Layout& e = *candidate.layout;
        // The position goes to world space and back only to run the arithmetic on odd cell sizes
        // and offsets; the returned cell is not compared with the candidate's.
        engine::Vector3 p = GridUtils::GetWorldPosFromGridPos(m.cellSize, m.width, m.height, candidate.x, candidate.z,
                                                              e.level, e.offsetX, e.offsetY, e.offsetZ);
        int32_t x, z, level;
        float ox, oz, oy;
        GridUtils::GetGridPosFromWorldPos(m.cellSize, m.width, m.height, p.x, p.z, p.y, x, z, level, ox, oz, oy);
        // In a cell, y is the level and is held against depth, while z is held against height.
        for (const auto& cell : WorldsManager::GetObjectOccupancyCells(&candidate, &m))
            if (cell.x < 0 || cell.x >= m.width || cell.z < 0 || cell.z >= m.height || cell.y < 0 || cell.y >= m.depth)
                std::abort();
    }
    // Moving the crown edits the current template, so the grid check is repeated after it.
    world.worlds->ChangeSuperCrownLocation(full.get(), current.get());
    CheckInsideGrid(*current);
    world.worlds->worldsCatalogTemplateCurrent.catalog = {current};
    world.worlds->InitAllWorldsBoardObjectsSave();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built at the first input and shared by all later ones, so state that matters has to be set
    // again on each call.
    static World world;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Seeding from the input's size makes the same input draw the same random numbers on each run,
    // so a crash can be reproduced.
    engine::Random::InitState(size);
    // The last byte doubles as the breakables count. Without the size test, an empty input would
    // index data[size - 1] with a wrapped-around size.
    const uint8_t breakables = size > 0 ? data[size - 1] : 0;

    // As the server's answer: the manager takes it only with a grid a board can hold.
    world.worlds->worldsCatalogTemplateFull = {};
    auto answer = NetworkRequest::Create<WorldMapRequest>();
    engine::HttpResponse response;
    response.status = 200;
    response.body = std::string(text);
    answer->ReceiveResponse(response);
    // One world is expected and none has arrived, set anew because the manager keeps its counters
    // between inputs.
    world.worlds->worldsCount = 1;
    world.worlds->loadedWorldsCount = 0;
    world.worlds->OnGetWorldsCatalogTemplateApiSuccess(answer);
    for (const auto& full : world.worlds->worldsCatalogTemplateFull.catalog) {
        // A template that reached the catalogue without a valid grid means the manager let it
        // through, which counts as a failure.
        if (!full->metadata || !WorldTemplateReader::IsValidGrid(*full->metadata)) std::abort();
        LayOut(world, full, breakables);
    }

    // As built-in data.
    if (auto parsed = WorldTemplateReader::Parse(text, "fuzz"); parsed && parsed->metadata) LayOut(world, parsed, breakables);
    // Zero whether the bytes were taken or refused; a broken rule is reported by abort, not by
    // this value.
    return 0;
}
