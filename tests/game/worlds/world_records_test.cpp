/*
 * Checks the world layer's data records on their own, with no app, server or save file behind
 * them. Text goes in through ReadRecord or WorldTemplateReader::Parse, the resulting fields are
 * compared, and in some tests the record is written out again to pin the exact text or field
 * order. Both readers return something that tests false when they refuse, so each test asserts the
 * result before dereferencing it. Every test builds its own input, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/record.h"
#include "game/worlds/grid_utils.h"
#include "game/worlds/world_records.h"
#include "game/worlds/world_template_reader.h"

namespace {

TEST(WorldRecords, PhysicsSettingsConstructionDefaults) {
    WorldPhysicsSettingsData p;
    EXPECT_FLOAT_EQ(p.maxAngularVelocity, 50.0f);
    EXPECT_FLOAT_EQ(p.diceMass, 7.0f);
    EXPECT_FLOAT_EQ(p.surfaceBounciness, 0.1f);
    EXPECT_EQ(p.startScale, engine::Vector3::One());
    EXPECT_EQ(p.maxRandomForceValue, engine::Vector3::Zero());
}

TEST(WorldRecords, VectorsAndBoxesTravelAsObjects) {
    // The extents leave out z, so the test covers a partial vector as well as a full one: x and y
    // are taken from the text and z stays at 0.
    auto object = engine::ReadRecord<BoardObjectData>(
        R"({"type":"BREAKABLE","modelBounds":{"center":{"x":0,"y":0.5,"z":0},"extents":{"x":0.4,"y":0.25}}})");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->modelBounds.center, engine::Vector3(0, 0.5f, 0));
    EXPECT_EQ(object->modelBounds.extents, engine::Vector3(0.4f, 0.25f, 0)) << "missing axis keeps its value";
    EXPECT_FLOAT_EQ(object->scale, 1.0f);
    EXPECT_FALSE(object->behaviours);
    // Pins the written form: empty strings are still written, the unset behaviours are left out
    // altogether, and whole numbers in float fields gain a decimal, so 0 becomes 0.0.
    EXPECT_EQ(engine::WriteBody(*object),
              R"({"type":"BREAKABLE","subType":"","modelAddress":"","modelBounds":{"center":{"x":0.0,"y":0.5,"z":0.0},)"
              R"("extents":{"x":0.4,"y":0.25,"z":0.0}},"scale":1.0})");
}

// The text holds only fields of the moving record, so frequency and magnitude must keep their
// constructed values of 20 and 0.5.
TEST(WorldRecords, SineMovingRecordReadFromMovingFieldsKeepsItsBob) {
    auto sine = engine::ReadRecord<BoardObjectBehaviourDynamicSineMovingData>(
        R"({"speed":2,"targetWaitTime":0.5,"targets":[1,0],"teleportToStart":true})");
    ASSERT_TRUE(sine);
    EXPECT_FLOAT_EQ(sine->speed, 2.0f);
    EXPECT_EQ(sine->targets, (std::vector<int32_t>{1, 0}));
    EXPECT_FLOAT_EQ(sine->frequency, 20.0f);
    EXPECT_FLOAT_EQ(sine->magnitude, 0.5f);
    std::string text = engine::WriteBody(*sine);
    EXPECT_LT(text.find("teleportWaitTimeMax"), text.find("frequency")) << "moving fields first";
}

TEST(WorldRecords, ObjectIds) {
    Layout crown;
    crown.itemType = "CROWN";
    crown.itemSubtype = "SUPER_CROWN";
    // The id joins type, subtype, x, z and level with underscores. Level is not set yet and counts
    // as 0, hence the trailing _0; saved states are found by this text, so its format must stay
    // stable.
    EXPECT_EQ(GridUtils::GetObjectId(crown, 0, 12), "CROWN_SUPER_CROWN_0_12_0");
    crown.level = 1;
    EXPECT_EQ(GridUtils::GetObjectId(crown, 0, 12), "CROWN_SUPER_CROWN_0_12_1");
    EXPECT_EQ(GridUtils::GetObjectId("BREAKABLE", "CRATE", 3, 7, 0), "BREAKABLE_CRATE_3_7_0");
}

TEST(WorldRecords, TemplateWithoutMetadataOrLayoutReadsEmpty) {
    auto bare = WorldTemplateReader::Parse(R"({"version":1.5})", "test");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->metadata);
    EXPECT_TRUE(bare->layout.empty());
    EXPECT_FLOAT_EQ(bare->version, 1.5f);
}

TEST(WorldRecords, TemplateLayoutNestsRowsColumnsLevelsEntries) {
    // Nesting runs row, column, level, entry. The single row holds two columns: the first has one
    // empty level, the second has one level with an entry and a null, so layout[0][1][0] ends up
    // with one element.
    auto parsed = WorldTemplateReader::Parse(
        R"({"metadata":{"worldId":"w","cellSize":1,"width":2,"height":1,"depth":1},)"
        R"("layout":[[[[]],[[{"level":0,"itemType":"BREAKABLE","itemSubtype":"ANY"},null]]]]})",
        "test");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->layout.size(), 1u);
    ASSERT_EQ(parsed->layout[0].size(), 2u);
    ASSERT_EQ(parsed->layout[0][1][0].size(), 1u) << "a null entry is dropped";
    EXPECT_EQ(parsed->layout[0][1][0][0].itemSubtype, "ANY");
}

// Grids no board could hold are refused before anything sizes an allocation from them.
TEST(WorldRecords, TemplatesWithInvalidGridsAreRefused) {
    // The limits are inclusive: 64 passes on each axis and 65 fails. Zero or negative sizes and a
    // zero, negative or absent cell size are refused too.
    struct Case {
        const char* metadata;
        bool accepted;
    } cases[] = {
        {R"({"cellSize":1,"width":6,"height":9,"depth":2})", true},
        {R"({"cellSize":0.5,"width":64,"height":64,"depth":64})", true},
        {R"({"cellSize":1,"width":0,"height":9,"depth":2})", false},
        {R"({"cellSize":1,"width":6,"height":-9,"depth":2})", false},
        {R"({"cellSize":1,"width":6,"height":9,"depth":65})", false},
        {R"({"cellSize":1,"width":2000000000,"height":9,"depth":2})", false},
        {R"({"cellSize":0,"width":6,"height":9,"depth":2})", false},
        {R"({"cellSize":-1,"width":6,"height":9,"depth":2})", false},
        {R"({"width":6,"height":9,"depth":2})", false},
    };
    for (const auto& c : cases) {
        std::string text = std::string(R"({"metadata":)") + c.metadata + "}";
        EXPECT_EQ(WorldTemplateReader::Parse(text, "test") != nullptr, c.accepted) << c.metadata;
    }
    EXPECT_EQ(WorldTemplateReader::Parse("{\"metadata\":", "test"), nullptr) << "not JSON";
    EXPECT_EQ(WorldTemplateReader::Parse("[1,2]", "test"), nullptr) << "not an object";
}

TEST(WorldRecords, TemplateCatalogueRoundTrips) {
    auto parsed = WorldTemplateReader::Parse(
        R"({"version":2,"metadata":{"worldId":"world_1","cellSize":1,"width":1,"height":1,"depth":1},)"
        R"("layout":[[[[{"level":0,"itemType":"CROWN","itemSubtype":"SUPER_CROWN","rotationY":90}]]]]})",
        "test");
    ASSERT_TRUE(parsed);
    WorldsCatalogTemplate catalog;
    catalog.catalog.push_back(parsed);
    auto back = engine::ReadRecord<WorldsCatalogTemplate>(engine::WriteFile(catalog));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->catalog.size(), 1u);
    // Comparing the two texts covers every written field at once, without listing them here.
    EXPECT_EQ(engine::WriteFile(*back), engine::WriteFile(catalog));
    EXPECT_EQ(back->catalog[0]->metadata->worldId, "world_1");
}

}  // namespace
