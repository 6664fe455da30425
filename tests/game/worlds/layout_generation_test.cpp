/*
 * Checks how WorldsManager turns a full template, which lists every possible spot, into a current
 * layout holding the objects actually placed. The flow is to create an empty layout from the
 * metadata, derive an occupancy grid from it, write the fixed objects, then draw the random ones
 * against that grid. The first fixture uses small hand-made templates and a catalogue with chosen
 * box sizes, so each rule can be worked out by hand. The second repeats the whole generation on
 * the shipped data over many seeds and checks general rules instead of exact positions. The random
 * generator is seeded explicitly, so a failing case can be repeated.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/random.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/player/player_manager.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/worlds_manager.h"

using Grid = WorldsManager::OccupancyGrid;

namespace {

// One entry for Full to put into a template. The level may be negative, to describe an entry that
// no grid can hold.
struct Spot {
    int32_t x, z, level;
    std::string type, subtype;
};

// Every object of a layout with its cell, as placed.
struct Placed {
    // k is the index of the list the entry was found in, kept apart from entry.level so that a
    // test can check that the two agree.
    int32_t x, z, k;
    Layout entry;
};

// Walks rows, then columns, then levels, since a layout is indexed [z][x][k]. The entries are
// copied, so the result stays valid if the template is changed or released afterwards.
std::vector<Placed> Objects(const WorldTemplate& t) {
    std::vector<Placed> all;
    for (size_t z = 0; z < t.layout.size(); ++z)
        for (size_t x = 0; x < t.layout[z].size(); ++x)
            for (size_t k = 0; k < t.layout[z][x].size(); ++k)
                for (const auto& e : t.layout[z][x][k])
                    all.push_back({static_cast<int32_t>(x), static_cast<int32_t>(z), static_cast<int32_t>(k), e});
    return all;
}

// rows × columns × levels lists, as a generated layout has.
testing::AssertionResult HasShape(const WorldTemplate& t, size_t rows, size_t columns, size_t levels) {
    // Each row and column is measured, not just the first, so a ragged layout fails too. For a
    // grid of width 6, height 9 and depth 2 the call is HasShape(t, 9, 6, 2).
    if (t.layout.size() != rows) return testing::AssertionFailure() << t.layout.size() << " rows";
    for (auto& row : t.layout) {
        if (row.size() != columns) return testing::AssertionFailure() << row.size() << " columns";
        for (auto& column : row)
            if (column.size() != levels) return testing::AssertionFailure() << column.size() << " levels";
    }
    return testing::AssertionSuccess();
}

// Compares the type alone, so all subtypes of it are counted together.
int Count(const WorldTemplate& t, const std::string& type) {
    int n = 0;
    for (auto& p : Objects(t)) n += p.entry.itemType == type;
    return n;
}

class LayoutGeneration : public ::testing::Test {
protected:
    // The catalogue is replaced by an empty one before the kinds are added, so only the boxes
    // listed here decide the footprints in these tests.
    void SetUp() override {
        statics = engine::GameObject::Create("static")->AddComponent<StaticDataManager>();
        player = engine::GameObject::Create("player")->AddComponent<PlayerManager>();
        statics->boardObjectsCatalogData = BoardObjectsCatalogData{};
        Kind("STATIC", "BLOCK", {0.45f, 0.45f, 0.45f});
        Kind("STATIC", "WIDE", {1.0f, 0.45f, 0.45f});  // one cell either side along x
        Kind("UNBREAKABLE", "U", {0.45f, 0.3f, 0.45f});
        Kind("CROWN", "C", {0.4f, 0.45f, 0.4f});
        Kind("BREAKABLE", "B", {0.35f, 0.35f, 0.35f});
        Kind("BREAKABLE", "TALL", {0.35f, 1.0f, 0.35f});  // reaches one level up
        // A fixed start for tests that do not seed themselves. Those looping over seeds set their
        // own before each generation.
        engine::Random::InitState(7);
    }

    // Full uses a cell size of 1, so a box spills into a neighbour once its extent passes the
    // cell's half by 0.5 or more. An extent of 0.45 stays inside its cell, while 1.0 overhangs by
    // 0.5, which rounds to one whole cell on either side. A type other than the three named ones
    // goes to the breakables.
    void Kind(const std::string& type, const std::string& subtype, engine::Vector3 extents) {
        auto data = std::make_shared<BoardObjectData>();
        data->type = type;
        data->subType = subtype;
        data->modelBounds.extents = extents;
        auto& c = *statics->boardObjectsCatalogData;
        (type == "STATIC"        ? c.staticObjects
         : type == "UNBREAKABLE" ? c.unbreakableObjects
         : type == "CROWN"       ? c.crownObjects
                                 : c.breakableObjects)
            .push_back(data);
    }

    // Generation takes its number of breakables from the player's progress for the world, so the
    // id has to match the template's; the default matches what Full writes. The whole progress
    // list is replaced, so a second call discards the first.
    void MaxBreakables(int32_t count, const std::string& worldId = "world_0") {
        PlayerWorldProgressData world;
        world.worldId = worldId;
        world.breakablesCountMax = count;
        player->playerData.worldDefinitionDTOs = {world};
    }

    // A full template of the given grid; the layout's own shape may differ from it.
    static std::shared_ptr<WorldTemplate> Full(const std::vector<Spot>& spots, int32_t width = 6, int32_t height = 9,
                                               int32_t depth = 2, int32_t layoutWidth = -1, int32_t layoutHeight = -1) {
        // Metadata and layout are sized separately, because some tests need them to disagree. The
        // metadata is the grid that generation must respect, and the layout is only where the
        // spots are stored.
        auto metadata = std::make_shared<Metadata>();
        metadata->worldId = "world_0";
        metadata->cellSize = 1;
        metadata->width = width;
        metadata->height = height;
        metadata->depth = depth;
        auto t = std::make_shared<WorldTemplate>();
        t->version = 2;
        t->metadata = metadata;
        int32_t w = layoutWidth < 0 ? width : layoutWidth, h = layoutHeight < 0 ? height : layoutHeight;
        // Three level lists are made whatever the depth, so a spot can sit above the grid, such as
        // level 1 with a depth of 1. The indexing below is unchecked: spots must lie within the
        // layout's own width and height and no higher than level 2.
        t->layout.assign(static_cast<size_t>(h), std::vector<std::vector<std::vector<Layout>>>(
                                                     static_cast<size_t>(w), std::vector<std::vector<Layout>>(3)));
        for (const auto& s : spots) {
            Layout e;
            e.level = s.level;
            e.itemType = s.type;
            e.itemSubtype = s.subtype;
            // A negative level is stored in list 0 while the entry keeps its real value, so the
            // code under test meets an entry whose level is -1.
            t->layout[static_cast<size_t>(s.z)][static_cast<size_t>(s.x)][static_cast<size_t>(std::max(s.level, 0))]
                .push_back(e);
        }
        return t;
    }

    // Places `count` of the type at random into an empty layout of full's grid; the placed count.
    int PlaceRandom(const WorldTemplate& full, const std::string& type, int32_t count, bool* result = nullptr) {
        // The template is copied because CreateAndInitWorldTemplate takes a shared pointer and
        // only a reference is at hand. The candidates below come from full itself, which has to
        // stay alive during the call.
        auto current = WorldsManager::CreateAndInitWorldTemplate(std::make_shared<WorldTemplate>(full));
        grid = WorldsManager::GetOccupancyGrid(current.get());
        auto candidates = WorldsManager::GetBoardObjectsDataForType(&full, type);
        // The final true asks for the occupancy check. The candidates are passed by reference and
        // used up as they are tried, so a fresh list is fetched on each call.
        bool ok = WorldsManager::AddRandomObjectsTypeToWorldTemplateCurrent(&full, current.get(), candidates, grid,
                                                                            count, true);
        if (result) *result = ok;
        // Kept so that a test can look at the positions after the call. Both this and grid hold
        // only the latest run.
        last = current;
        return Count(*current, type);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::App app;
    StaticDataManager* statics = nullptr;
    PlayerManager* player = nullptr;
    Grid grid;
    std::shared_ptr<WorldTemplate> last;
};

// The ten spots lie two cells apart, for example i = 4 at 2,2 and i = 9 at 0,6, and box B stays
// within its own cell. No choice can block another, so asking for 4 must give exactly 4.
TEST_F(LayoutGeneration, ExactCountOfRandomSpotsThatDoNotTouch) {
    std::vector<Spot> spots;
    for (int32_t i = 0; i < 10; ++i) spots.push_back({(i % 3) * 2, (i / 3) * 2, 0, "BREAKABLE", "B"});
    auto full = Full(spots);
    // Each inner set is one choice of cells without regard to order, so the same four spots drawn
    // in another order count as the same choice.
    std::set<std::set<std::pair<int32_t, int32_t>>> choices;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        bool ok = false;
        ASSERT_EQ(PlaceRandom(*full, "BREAKABLE", 4, &ok), 4);
        EXPECT_TRUE(ok);
        std::set<std::pair<int32_t, int32_t>> cells;
        for (auto& p : Objects(*last)) cells.insert({p.x, p.z});
        choices.insert(cells);
    }
    // There are 210 ways to choose 4 spots of 10, so a single choice over 20 seeds would mean that
    // the seed has no effect.
    EXPECT_GT(choices.size(), 1u) << "the spots are drawn at random";
}

// The first breakable shares cell 1,1 with a block. The second stands at 4,3, which the wide
// static at 3,3 reaches because it covers columns 2 to 4.
TEST_F(LayoutGeneration, TakenSpotsAreNeverUsed) {
    auto full = Full({{1, 1, 0, "STATIC", "BLOCK"}, {1, 1, 0, "BREAKABLE", "B"}, {3, 3, 0, "STATIC", "WIDE"},
                      {4, 3, 0, "BREAKABLE", "B"}});
    // Asks for both breakables, so a count of zero below comes from the blocked cells and not from
    // a limit of zero.
    MaxBreakables(2);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full);
        ASSERT_TRUE(current);
        EXPECT_EQ(Count(*current, "STATIC"), 2);
        EXPECT_EQ(Count(*current, "BREAKABLE"), 0) << "one spot under a static, one under its overhang";
    }
    // The random placement says so: nothing of the 2 asked for fitted.
    auto current = WorldsManager::CreateAndInitWorldTemplate(full);
    grid = WorldsManager::GetOccupancyGrid(current.get());
    // The statics have to be in the grid before the breakables are tried, otherwise both spots
    // would look free.
    WorldsManager::AddObjectsTypeToWorldLayout(full.get(), current.get(), grid, "STATIC", true, 0, false);
    auto candidates = WorldsManager::GetBoardObjectsDataForType(full.get(), "BREAKABLE");
    EXPECT_FALSE(WorldsManager::AddRandomObjectsTypeToWorldTemplateCurrent(full.get(), current.get(), candidates, grid, 2, true));
    EXPECT_TRUE(candidates.empty()) << "every candidate tried once";
}

// The two wide boxes cover columns 1 to 3 and 2 to 4, so they share columns 2 and 3. Statics are
// placed here with the check off, so the overlap does not keep the second one out.
TEST_F(LayoutGeneration, OverlappingStaticsAreAllPlacedAndTheLaterOneNamesTheSharedCell) {
    auto full = Full({{2, 4, 0, "STATIC", "WIDE"}, {3, 4, 0, "STATIC", "WIDE"}});
    auto current = WorldsManager::CreateAndInitWorldTemplate(full);
    grid = WorldsManager::GetOccupancyGrid(current.get());
    WorldsManager::AddObjectsTypeToWorldLayout(full.get(), current.get(), grid, "STATIC", true, 0, false);
    EXPECT_EQ(Count(*current, "STATIC"), 2);
    // The grid is indexed [x][z][level], unlike the layout, which is [z][x][level]. This is column
    // 1 of row 4, covered by the first box alone.
    EXPECT_EQ(grid[1][4][0], "STATIC_WIDE_2_4_0");
    EXPECT_EQ(grid[3][4][0], "STATIC_WIDE_3_4_0") << "shared cell";
    EXPECT_EQ(grid[4][4][0], "STATIC_WIDE_3_4_0");
    // Holds only if rebuilding the grid also visits column 2 before column 3, since the later
    // object names the shared cells.
    EXPECT_EQ(WorldsManager::GetOccupancyGrid(current.get()), grid) << "the grid of a layout marks the same cells";
}

// Both spots are in the same column of the grid, one above the other. Either may be drawn first,
// but the result must not depend on it, hence the loop over seeds.
TEST_F(LayoutGeneration, AnUpperPickBringsItsGroundPartnerFirst) {
    auto full = Full({{2, 2, 0, "BREAKABLE", "B"}, {2, 2, 1, "BREAKABLE", "B"}});
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        // The ground partner counts towards the number asked for: with 2 both are placed, and with
        // 1 the ground object uses up the only place.
        EXPECT_EQ(PlaceRandom(*full, "BREAKABLE", 2), 2);
        EXPECT_EQ(last->layout[2][2][0].size(), 1u);
        EXPECT_EQ(last->layout[2][2][1].size(), 1u);
        EXPECT_EQ(PlaceRandom(*full, "BREAKABLE", 1), 1);
        EXPECT_EQ(last->layout[2][2][0].size(), 1u) << "with room for one, only the ground object";
    }
    // A lone level-2 spot places nothing and is dropped.
    bool ok = true;
    // A depth of 3 makes level 2 a valid cell, so the spot is not turned down for lying outside
    // the grid.
    auto lone = Full({{1, 1, 2, "BREAKABLE", "B"}}, 6, 9, 3);
    engine::Random::InitState(1);
    auto current = WorldsManager::CreateAndInitWorldTemplate(lone);
    grid = WorldsManager::GetOccupancyGrid(current.get());
    auto candidates = WorldsManager::GetBoardObjectsDataForType(lone.get(), "BREAKABLE");
    ok = WorldsManager::AddRandomObjectsTypeToWorldTemplateCurrent(lone.get(), current.get(), candidates, grid, 1, true);
    EXPECT_FALSE(ok);
    // The spot is removed from the candidates even though nothing was placed, so it is not drawn
    // again.
    EXPECT_TRUE(candidates.empty());
    EXPECT_EQ(Count(*current, "BREAKABLE"), 0);
    // No count asked: true at once.
    EXPECT_TRUE(WorldsManager::AddRandomObjectsTypeToWorldTemplateCurrent(lone.get(), current.get(), candidates, grid, 0, true));
}

// TALL has a vertical extent of 1.0 and so also takes level 1 of its cell, where B would go. As
// the ground object goes first whichever is drawn, the count is 1 of the 2 asked for.
TEST_F(LayoutGeneration, ATallGroundObjectKeepsItsUpperPartnerOut) {
    auto full = Full({{2, 2, 0, "BREAKABLE", "TALL"}, {2, 2, 1, "BREAKABLE", "B"}});
    EXPECT_EQ(PlaceRandom(*full, "BREAKABLE", 2), 1);
    EXPECT_EQ(last->layout[2][2][0].size(), 1u);
}

// The grid is 6 by 9 with one level, the layout 8 by 11. Column 7, row 10, level 1 and level -1
// are therefore all outside, for fixed and random objects alike.
TEST_F(LayoutGeneration, NothingIsWrittenOutsideTheGrid) {
    // The layout is wider and longer than the metadata says, and one spot is above a one-level grid.
    auto full = Full({{7, 1, 0, "STATIC", "BLOCK"}, {1, 10, 0, "UNBREAKABLE", "U"}, {2, 2, 0, "BREAKABLE", "B"},
                      {2, 2, 1, "BREAKABLE", "B"}, {3, 3, 1, "STATIC", "BLOCK"}, {4, 4, -1, "BREAKABLE", "B"}},
                     6, 9, 1, 8, 11);
    // More than can fit, so generation cannot stop early and leave the bad spots untried.
    MaxBreakables(5);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full);
        ASSERT_TRUE(current);
        // Nine rows as in the metadata, not the eleven of the source layout. An assertion, because
        // the checks below rely on the shape.
        ASSERT_EQ(current->layout.size(), 9u);
        auto objects = Objects(*current);
        ASSERT_EQ(objects.size(), 1u) << "only the ground breakable at 2,2 fits";
        EXPECT_EQ(objects[0].x, 2);
        EXPECT_EQ(objects[0].k, 0);
    }
}

TEST_F(LayoutGeneration, GeneratedShapeFollowsTheMetadata) {
    // One layout smaller than the 6 by 9 grid and one larger, so neither missing nor surplus rows
    // and columns may carry over into the result.
    for (auto [w, h] : {std::pair{2, 3}, std::pair{9, 12}}) {
        auto full = Full({{0, 0, 0, "STATIC", "BLOCK"}}, 6, 9, 2, w, h);
        auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full);
        ASSERT_TRUE(current);
        EXPECT_TRUE(HasShape(*current, 9, 6, 2));
        EXPECT_EQ(current->metadata, full->metadata) << "shared, not copied";
        EXPECT_FLOAT_EQ(current->version, 2.0f);
    }
    // The two entry points treat null differently: full generation returns a null pointer, while
    // CreateAndInitWorldTemplate returns a template with no metadata and no rows.
    EXPECT_FALSE(WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(nullptr));
    auto bare = WorldsManager::CreateAndInitWorldTemplate(nullptr);
    EXPECT_FALSE(bare->metadata);
    EXPECT_TRUE(bare->layout.empty());
    EXPECT_TRUE(WorldsManager::GetOccupancyGrid(nullptr).empty());
}

// The crown and the breakable at 1,1 share one list, so removal has to take out one entry and
// leave its neighbour in place.
TEST_F(LayoutGeneration, RemovingByType) {
    auto full = Full({{1, 1, 0, "CROWN", "C"}, {1, 1, 0, "BREAKABLE", "B"}, {2, 2, 0, "CROWN", "C"},
                      {3, 3, 0, "STATIC", "BLOCK"}});
    auto current = WorldsManager::CreateAndInitWorldTemplate(full);
    grid = WorldsManager::GetOccupancyGrid(current.get());
    // With the check off, all four go in, including the two that share cell 1,1.
    WorldsManager::AddObjectsTypeToWorldLayout(full.get(), current.get(), grid, "ALL", true, 0, false);
    ASSERT_EQ(Objects(*current).size(), 4u);
    // Without the flag for all, the count of 3 is ignored and nothing is removed.
    WorldsManager::RemoveObjectsTypeFromWorldLayout(current.get(), "CROWN", false, 3);
    EXPECT_EQ(Count(*current, "CROWN"), 2) << "only removing all is supported";
    // With the flag set, the count of 0 does not limit the removal.
    WorldsManager::RemoveObjectsTypeFromWorldLayout(current.get(), "CROWN", true, 0);
    EXPECT_EQ(Count(*current, "CROWN"), 0);
    EXPECT_EQ(Count(*current, "BREAKABLE"), 1) << "the breakable after the crown in the same list stays";
    EXPECT_EQ(Count(*current, "STATIC"), 1);
}

TEST_F(LayoutGeneration, AnAnySubtypeIsDrawnOnceForItsFootprintItsIdAndItsEntry) {
    // Under a static one level up a tall breakable cannot stand, a small one can: whichever is
    // drawn for a spot must be both the one checked and the one placed.
    std::vector<Spot> spots;
    // Six spots in row 0, each with a block directly above, so a drawn TALL is refused at level 1
    // and a drawn B fits at level 0.
    for (int32_t x = 0; x < 6; ++x) {
        spots.push_back({x, 0, 0, "BREAKABLE", "ANY"});
        spots.push_back({x, 0, 1, "STATIC", "BLOCK"});
    }
    auto full = Full(spots);
    int placedTotal = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        auto current = WorldsManager::CreateAndInitWorldTemplate(full);
        grid = WorldsManager::GetOccupancyGrid(current.get());
        // Statics go first and unchecked. The breakables follow with the check on, which is what
        // makes the blocks above them count.
        WorldsManager::AddObjectsTypeToWorldLayout(full.get(), current.get(), grid, "STATIC", true, 0, false);
        WorldsManager::AddObjectsTypeToWorldLayout(full.get(), current.get(), grid, "BREAKABLE", true, 0, true);
        for (auto& p : Objects(*current)) {
            if (p.entry.itemType != "BREAKABLE") continue;
            ++placedTotal;
            EXPECT_EQ(p.entry.itemSubtype, "B") << "a tall one was checked as small, or the other way round";
            // The id contains the subtype, so this fails if the grid was marked for one draw and
            // the entry was written with another. All breakables here are in row 0 at level 0,
            // hence the two fixed indexes.
            EXPECT_EQ(grid[static_cast<size_t>(p.x)][0][0], GridUtils::GetObjectId(p.entry, p.x, p.z));
        }
    }
    EXPECT_GT(placedTotal, 0);
    // The upper limit is 120, six spots for each of 20 seeds. Reaching it would mean that TALL was
    // never drawn or was not refused.
    EXPECT_LT(placedTotal, 20 * 6) << "some spots drew the tall kind and were left out";
    for (auto& p : Objects(*full)) EXPECT_TRUE(p.entry.itemType != "BREAKABLE" || p.entry.itemSubtype == "ANY")
        << "the full template is never changed";
}

TEST_F(LayoutGeneration, CandidatesSkipEmptyEntriesAndUnknownKinds) {
    auto full = Full({{0, 0, 0, "EMPTY", "EMPTY"}, {1, 0, 0, "BREAKABLE", "NOPE"}, {2, 0, 0, "BREAKABLE", "B"},
                      {0, 1, 0, "STATIC", "BLOCK"}});
    // Two of the four entries remain: EMPTY is a placeholder, and NOPE has no definition in the
    // catalogue, so there is no box to place.
    auto all = WorldsManager::GetBoardObjectsDataForType(full.get(), "ALL");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].x, 2) << "rows first, then columns";
    EXPECT_EQ(all[1].z, 1);
    EXPECT_EQ(WorldsManager::GetBoardObjectsDataForType(full.get(), "STATIC").size(), 1u);
    EXPECT_TRUE(WorldsManager::GetBoardObjectsDataForType(nullptr, "ALL").empty());
    // An empty list of cells has nothing that could collide, so it fits whatever the grid holds.
    EXPECT_TRUE(WorldsManager::CanAddCellsToOccupancyGrid({}, grid));
    EXPECT_FALSE(WorldsManager::CanAddCellsToOccupancyGrid({{99, 0, 0, "X"}}, grid)) << "outside the grid";
}

// The shipped worlds and board objects, generated over many seeds.
class ShippedWorlds : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the managers are created, so that they find the shipped data when they load
        // it.
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        engine::GameObject::Create("local")->AddComponent<LocalDataManager>();
        statics = engine::GameObject::Create("static")->AddComponent<StaticDataManager>();
        player = engine::GameObject::Create("player")->AddComponent<PlayerManager>();
        // Loads the worlds before the test asks for their templates by id.
        statics->GetWorldsCatalogApi();
    }

    engine::App app;
    StaticDataManager* statics = nullptr;
    PlayerManager* player = nullptr;
};

// Runs 4 worlds, 4 limits and 25 seeds, 400 layouts in all. New shipped data has to satisfy these
// rules for each combination.
TEST_F(ShippedWorlds, GeneratedLayoutsKeepTheirRules) {
    const std::vector<std::string> worlds = {"world_0", "world_1", "world_2", "world_tourney"};
    for (const auto& worldId : worlds) {
        auto shipped = statics->GetWorldTemplateData(worldId);
        ASSERT_TRUE(shipped) << worldId;
        // The layout is copied, but the metadata is still shared with the shipped template. The
        // reference m below stays valid as long as full does.
        auto full = std::make_shared<WorldTemplate>(*shipped);
        const Metadata& m = *full->metadata;
        for (int32_t maxBreakables : {0, 1, 7, 12}) {
            PlayerWorldProgressData progress;
            progress.worldId = worldId;
            progress.breakablesCountMax = maxBreakables;
            player->playerData.worldDefinitionDTOs = {progress};
            for (uint64_t seed = 1; seed <= 25; ++seed) {
                SCOPED_TRACE(testing::Message() << worldId << " max " << maxBreakables << " seed " << seed);
                engine::Random::InitState(seed);
                auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full);
                ASSERT_TRUE(current);
                ASSERT_TRUE(HasShape(*current, 9, 6, 2));
                auto placed = Objects(*current);
                // The count must be met exactly, not just kept as a limit, so each shipped world
                // needs enough free spots for 12 breakables whichever are drawn first.
                EXPECT_EQ(Count(*current, "BREAKABLE"), maxBreakables);
                EXPECT_EQ(Count(*current, "CROWN"), 1);
                EXPECT_EQ(Count(*current, "STATIC"), Count(*full, "STATIC"));
                EXPECT_EQ(Count(*current, "UNBREAKABLE"), Count(*full, "UNBREAKABLE"));
                for (auto& p : Objects(*full)) {
                    if (p.entry.itemType != "STATIC" && p.entry.itemType != "UNBREAKABLE") continue;
                    // Statics and unbreakables must stay on their own cell and level. Type and
                    // level are compared but not the subtype, because an ANY entry is given a
                    // concrete subtype when it is placed.
                    const auto& there = current->layout[static_cast<size_t>(p.z)][static_cast<size_t>(p.x)]
                                                       [static_cast<size_t>(p.entry.level)];
                    bool found = false;
                    for (auto& e : there) found = found || (e.itemType == p.entry.itemType && e.level == p.entry.level);
                    EXPECT_TRUE(found) << p.entry.itemType << " at " << p.x << "," << p.z;
                }
                // Whose cells: every checked object (crown, breakable) alone in each of its cells.
                std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<std::string>> owners;
                std::set<std::string> ids;
                for (auto& p : placed) {
                    // The list that holds an entry and the level it states have to agree, since
                    // other code may use either to find its cell.
                    EXPECT_EQ(p.k, p.entry.level);
                    EXPECT_NE(p.entry.itemSubtype, "ANY");
                    std::string id = GridUtils::GetObjectId(p.entry, p.x, p.z);
                    EXPECT_TRUE(ids.insert(id).second) << "ids are unique: " << id;
                    // Points at the entry inside placed and does not own it, so it must not be
                    // kept beyond this round of the loop.
                    BoardObjectGridData c{p.x, p.z, &p.entry, nullptr};
                    for (auto& cell : WorldsManager::GetObjectOccupancyCells(&c, &m))
                        owners[{cell.x, cell.z, cell.y}].push_back(p.entry.itemType);
                }
                // Fixed objects are placed unchecked and may overlap one another, so a cell shared
                // only by them is accepted. As soon as a crown or breakable is among the owners,
                // it must be the only one.
                for (auto& [cell, types] : owners) {
                    bool checked = false;
                    for (auto& t : types) checked = checked || t == "CROWN" || t == "BREAKABLE";
                    if (checked) {
                        EXPECT_EQ(types.size(), 1u) << "shared cell " << std::get<0>(cell) << "," << std::get<1>(cell);
                    }
                }
                // An upper breakable stands on something in its cell.
                for (auto& p : placed)
                    if (p.entry.itemType == "BREAKABLE" && p.entry.level == 1) {
                        // Looks for any entry in the ground list of the same cell, whatever its
                        // type, so a breakable may also stand on a static.
                        EXPECT_FALSE(current->layout[static_cast<size_t>(p.z)][static_cast<size_t>(p.x)][0].empty())
                            << p.x << "," << p.z;
                    }
            }
        }
    }
}

}  // namespace
