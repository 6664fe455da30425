#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "game/core/static_data_manager.h"
#include "game/worlds/bounds_utils.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/worlds_manager.h"

using engine::Bounds;
using engine::Vector3;

namespace {

Bounds Box(Vector3 center, Vector3 extents) {
    Bounds b;
    b.center = center;
    b.extents = extents;
    return b;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(GridUtils, CellToPositionAndBack) {
    struct Case {
        float cellSize;
        int32_t width, height, x, z, level;
        float offsetX, offsetY, offsetZ;
        Vector3 position;
    };
    const Case cases[] = {
        {2, 10, 8, 0, 0, 0, 0, 0, 0, {-9, 1, 7}},                      // first cell: top-left of the board
        {2, 10, 8, 9, 7, 0, 0, 0, 0, {9, 1, -7}},                      // last cell
        {1, 6, 9, 2, 4, 1, 0, 0, 0, {-0.5f, 1.5f, 0}},                 // centre row of an odd height, level 1
        {1, 6, 9, 3, 3, 0, 0.25f, -0.25f, 0.25f, {0.75f, 0.25f, 0.75f}},  // offsetZ moves to smaller z
        {0.5f, 4, 4, 1, 2, 2, 0, 0, 0, {-0.25f, 1.25f, -0.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.z << "," << c.level);
        Vector3 p = GridUtils::GetWorldPosFromGridPos(c.cellSize, c.width, c.height, c.x, c.z, c.level, c.offsetX,
                                                      c.offsetY, c.offsetZ);
        EXPECT_EQ(p, c.position);
        int32_t x = -1, z = -1, level = -1;
        float ox = 9, oz = 9, oy = 9;
        GridUtils::GetGridPosFromWorldPos(c.cellSize, c.width, c.height, p.x, p.z, p.y, x, z, level, ox, oz, oy);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(z, c.z);
        EXPECT_EQ(level, c.level);
        EXPECT_NEAR(ox, c.offsetX, 1e-6f);
        EXPECT_NEAR(oz, c.offsetZ, 1e-6f);
        EXPECT_NEAR(oy, c.offsetY, 1e-6f);
    }
}

TEST(GridUtils, PositionsOutsideTheLowEdgesTruncateToCellZero) {
    int32_t x, z, level;
    float ox, oz, oy;
    // Half a cell left of the grid, below the ground and beyond row 0.
    GridUtils::GetGridPosFromWorldPos(2, 10, 8, -10.5f, 8.5f, -0.5f, x, z, level, ox, oz, oy);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(level, 0);
    EXPECT_FLOAT_EQ(ox, -1.5f);
    EXPECT_FLOAT_EQ(oz, -1.5f);
    EXPECT_FLOAT_EQ(oy, -1.5f);
    // Values no cell index can hold are clamped, not undefined.
    GridUtils::GetGridPosFromWorldPos(1e-30f, 1, 1, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), x, z,
                                      level, ox, oz, oy);
    EXPECT_EQ(x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(z, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(level, 0);
}

TEST(BoundsUtils, CornersComeInTheFixedOrder) {
    auto corners = BoundsUtils::GetBoundsCornerPoints(Box({1, 2, 3}, {0.5f, 1, 2}));
    const Vector3 expected[8] = {{0.5f, 3, 1}, {1.5f, 3, 1}, {0.5f, 1, 1}, {1.5f, 1, 1},
                                 {0.5f, 3, 5}, {1.5f, 3, 5}, {0.5f, 1, 5}, {1.5f, 1, 5}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[static_cast<size_t>(i)], expected[i]) << "corner " << i;
}

TEST(BoundsUtils, RotatedBoxes) {
    // A quarter turn about y swaps the x and z extents.
    Bounds turned = BoundsUtils::ComputeRotatedBounds(Box({0, 0, 0}, {2, 1, 0.5f}), {0, 90, 0});
    ExpectNear(turned.extents, {0.5f, 1, 2});
    ExpectNear(turned.center, {0, 0, 0});
    // Rotation is about the origin, and the box still encloses the unrotated centre.
    Bounds flipped = BoundsUtils::ComputeRotatedBounds(Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}), {0, 180, 0});
    EXPECT_NEAR(flipped.Min().x, -1.5f, 1e-5f);
    EXPECT_NEAR(flipped.Max().x, 1.0f, 1e-5f);
    for (const Vector3& corner : BoundsUtils::GetRotatedBoundsCornerPoints(Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}), {0, 180, 0}))
        EXPECT_TRUE(corner.x >= -1.5f - 1e-5f && corner.x <= -0.5f + 1e-5f) << corner.x;
    // z first, then x: +x turns to +y about z, then +y to +z about x.
    ExpectNear(BoundsUtils::RotatePointAroundPivot({1, 0, 0}, {0, 0, 0}, {90, 0, 90}), {0, 0, 1});
    ExpectNear(BoundsUtils::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, {0, 90, 0}), {1, 1, -1});
}

// Footprints against a catalogue of boxes made for the case.
class Footprint : public ::testing::Test {
protected:
    void SetUp() override {
        statics = engine::GameObject::Create("static")->AddComponent<StaticDataManager>();
        statics->boardObjectsCatalogData = BoardObjectsCatalogData{};
        metadata.worldId = "world_0";
        metadata.cellSize = 1;
        metadata.width = 6;
        metadata.height = 9;
        metadata.depth = 2;
    }

    // One breakable kind with that box; returns its subtype.
    std::string Kind(Vector3 center, Vector3 extents, float scale = 1) {
        auto data = std::make_shared<BoardObjectData>();
        data->type = "BREAKABLE";
        data->subType = "K" + std::to_string(statics->boardObjectsCatalogData->breakableObjects.size());
        data->modelBounds = Box(center, extents);
        data->scale = scale;
        statics->boardObjectsCatalogData->breakableObjects.push_back(data);
        return data->subType;
    }

    std::vector<GridCellData> Cells(const Layout& entry, int32_t x, int32_t z) {
        BoardObjectGridData candidate{x, z, &entry, nullptr};
        return WorldsManager::GetObjectOccupancyCells(&candidate, &metadata);
    }

    static Layout Entry(const std::string& subtype, int32_t level = 0) {
        Layout e;
        e.itemType = "BREAKABLE";
        e.itemSubtype = subtype;
        e.level = level;
        return e;
    }

    engine::App app;
    StaticDataManager* statics = nullptr;
    Metadata metadata;
};

TEST_F(Footprint, OverhangsRoundToWholeCells) {
    // The model's half-width is the cell's half plus the overhang, towards higher columns.
    struct Case {
        float overhang;
        int32_t cellsRight;
    };
    for (Case c : {Case{-0.1f, 0}, Case{0.0f, 0}, Case{0.49f, 0}, Case{0.5f, 1}, Case{1.49f, 1}, Case{1.5f, 2}}) {
        SCOPED_TRACE(c.overhang);
        // Centre shifted right so only the right side reaches out: e + c = 0.5 + overhang.
        float e = 0.25f + c.overhang / 2, center = 0.25f + c.overhang / 2;
        Layout entry = Entry(Kind({center, 0, 0}, {e, 0.4f, 0.4f}));
        auto cells = Cells(entry, 1, 4);
        ASSERT_EQ(cells.size(), static_cast<size_t>(1 + c.cellsRight));
        for (int32_t i = 0; i <= c.cellsRight; ++i) {
            EXPECT_EQ(cells[static_cast<size_t>(i)].x, 1 + i);
            EXPECT_EQ(cells[static_cast<size_t>(i)].z, 4);
            EXPECT_EQ(cells[static_cast<size_t>(i)].objectId, "BREAKABLE_" + entry.itemSubtype + "_1_4_0");
        }
    }
}

TEST_F(Footprint, EveryAxisAndTheScaleAndTheOffsets) {
    // Reaches half a cell beyond on every side at scale 2 (extents 0.5 scaled to 1.0).
    Layout big = Entry(Kind({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 2.0f), 1);
    auto cells = Cells(big, 2, 4);
    EXPECT_EQ(cells.size(), 3u * 3u * 2u) << "levels 0..2 clipped to the depth of 2";
    EXPECT_EQ(cells.front().x, 1);
    EXPECT_EQ(cells.front().z, 3);
    EXPECT_EQ(cells.front().y, 0);
    EXPECT_EQ(cells[1].y, 1) << "levels vary fastest, then rows, then columns";
    EXPECT_EQ(cells[2].z, 4);
    EXPECT_EQ(cells.back().x, 3);
    // An offset towards higher rows moves the overhang there: z grows towards the higher rows.
    Layout shifted = Entry(Kind({0, 0, 0}, {0.4f, 0.4f, 0.4f}), 0);
    shifted.offsetZ = 0.6f;
    cells = Cells(shifted, 2, 4);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].z, 4);
    EXPECT_EQ(cells[1].z, 5);
}

TEST_F(Footprint, RotationTurnsTheBoxFirst) {
    // Long along x: one cell either side; a quarter turn makes it long along z instead.
    Layout entry = Entry(Kind({0, 0, 0}, {1.5f, 0.4f, 0.4f}));
    auto cells = Cells(entry, 2, 4);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].x, 1);
    entry.rotationY = 90;
    cells = Cells(entry, 2, 4);
    ASSERT_EQ(cells.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i].x, 2);
        EXPECT_EQ(cells[i].z, 3 + static_cast<int32_t>(i));
    }
}

TEST_F(Footprint, ClippedAtTheEdgesOfTheGrid) {
    Layout wide = Entry(Kind({0, 0, 0}, {1.5f, 1.5f, 1.5f}), 1);
    auto corner = Cells(wide, 0, 0);
    // Columns 0..1, rows 0..1, levels 0..1: column -1, row -1 and level 2 are dropped.
    EXPECT_EQ(corner.size(), 2u * 2u * 2u);
    for (const auto& cell : corner) {
        EXPECT_GE(cell.x, 0);
        EXPECT_GE(cell.z, 0);
        EXPECT_LT(cell.y, 2);
    }
    auto far = Cells(wide, 5, 8);
    EXPECT_EQ(far.size(), 8u);
    for (const auto& cell : far) {
        EXPECT_LT(cell.x, 6);
        EXPECT_LT(cell.z, 9);
    }
    // A model as large as a float allows still gives just the grid, not an overflow.
    Layout huge = Entry(Kind({0, 0, 0}, {std::numeric_limits<float>::max(), 0.4f, std::numeric_limits<float>::infinity()}));
    EXPECT_EQ(Cells(huge, 3, 3).size(), 6u * 9u);
}

TEST_F(Footprint, ASingleCellWithoutADefinitionOrInsideItsCell) {
    Layout unknown = Entry("NOT_IN_THE_CATALOGUE");
    auto cells = Cells(unknown, 3, 2);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].objectId, "BREAKABLE_NOT_IN_THE_CATALOGUE_3_2_0");
    Layout small = Entry(Kind({0, 0.05f, 0}, {0.45f, 0.45f, 0.4f}));
    EXPECT_EQ(Cells(small, 3, 2).size(), 1u);
    EXPECT_TRUE(WorldsManager::GetObjectOccupancyCells(nullptr, &metadata).empty());
    BoardObjectGridData candidate{3, 2, &small, nullptr};
    EXPECT_TRUE(WorldsManager::GetObjectOccupancyCells(&candidate, nullptr).empty());
    Metadata broken = metadata;
    broken.cellSize = 0;
    EXPECT_TRUE(WorldsManager::GetObjectOccupancyCells(&candidate, &broken).empty());
}

}  // namespace
