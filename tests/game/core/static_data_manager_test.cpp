/*
 * Checks how StaticDataManager takes over the records that LocalDataManager has loaded from JSON
 * assets, and how it looks them up by id, type or tutorial step. The first fixture registers a
 * small asset set in memory, with some deliberately bad entries, to pin down the rules; the second
 * reads the shipped data folder and checks that its files agree with one another. In both, the
 * assets have to be in place before LocalDataManager is created, and lookups find something only
 * after the matching load call on StaticDataManager.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/random.h"
#include "game/core/local_data_manager.h"
#include "game/core/server_time.h"
#include "game/core/static_data_manager.h"

using OnboardingStepId = GlobalEnums::OnboardingStepId;

namespace {

// Builds a world template with a single empty cell. The default metadata describes a grid of 1 by
// 1 by 1, which matches that layout; another grid can be passed to make the two disagree.
std::string Template(const std::string& worldId, const std::string& metadataExtra = R"("cellSize":1,"width":1,"height":1,"depth":1)") {
    return R"({"version":1,"metadata":{"worldId":")" + worldId + R"(",)" + metadataExtra + R"(},"layout":[[[[]]]]})";
}

std::string Object(const std::string& type, const std::string& subType, const std::string& model) {
    return R"({"data":{"type":")" + type + R"(","subType":")" + subType + R"(","modelAddress":")" + model + R"("}})";
}

// A small set of assets in memory, in the shipped file format.
class StaticDataTest : public ::testing::Test {
protected:
    // Assets are added before the managers are created, because the tests use the records of
    // LocalDataManager without asking it to load them.
    void SetUp() override {
        assets().SetDataRoot("");
        // The third address is listed here but never added, to stand for a world whose asset is
        // absent.
        Add("worlds/worlds_catalog.json", R"({"worlds":["w/a.json","w/b.json","w/missing.json"]})");
        Add("w/a.json", R"({"worldData":{"worldId":"world_0"}})");
        Add("w/b.json", R"({"worldData":{"worldId":"world_1","worldAssets":{"thumbnail":"t1.png"}}})");
        // The two bad templates sit between the good ones, so finding world_1 shows that loading
        // carried on past them.
        Add("worlds/worlds_catalog_template.json", R"({"worlds":["t/0.json","t/bad_grid.json","t/not_json.json","t/1.json"]})");
        Add("t/0.json", Template("world_0"));
        Add("t/1.json", Template("world_1"));
        // The stated grid would have 100000 * 100000 * 2 = 20000000000 cells, more than a 32-bit
        // count can hold, while the layout has one.
        Add("t/bad_grid.json", Template("world_2", R"("cellSize":1,"width":100000,"height":100000,"depth":2)"));
        // The closing braces are missing, so the text does not parse as JSON at all.
        Add("t/not_json.json", R"({"metadata":{"worldId":"world_3")");
        // Two steps name the same asset and the third another one, which also leaves out
        // keepPrevIfSame so that its default is used.
        Add("onboarding/onboarding_world_template_catalog.json",
            R"({"catalog":[{"stepId":"ROLL_1_STEP","worldTemplateSO":"t/0.json","keepPrevIfSame":true},)"
            R"({"stepId":"ROLL_2_STEP","worldTemplateSO":"t/0.json","keepPrevIfSame":true},)"
            R"({"stepId":"CROWN_STEP","worldTemplateSO":"t/1.json"}]})");
        Add("board_objects/board_objects_catalog.json",
            R"({"staticObjects":[],"breakableObjects":["o/c.json","o/p1.json","o/p2.json"],)"
            R"("unbreakableObjects":["o/u.json"],"crownObjects":["o/g1.json","o/g2.json"]})");
        Add("o/c.json", Object("BREAKABLE", "CRATE", "m/crate"));
        Add("o/p1.json", Object("BREAKABLE", "PAINTCANGREEN1", "m/p1"));
        Add("o/p2.json", Object("BREAKABLE", "PAINTCANGREEN2", "m/p2"));
        Add("o/u.json", Object("UNBREAKABLE", "CRATE_U", "m/u"));
        Add("o/g1.json", Object("CROWN", "SUPER_CROWN_GOLD", "m/gold_first"));
        // This has the same type and subtype as the entry before it and differs in its model,
        // which reveals which of the two a lookup returns.
        Add("o/g2.json", Object("CROWN", "SUPER_CROWN_GOLD", "m/gold_second"));
        // box_b gives nothing but its id, so its other members show the defaults.
        Add("daily_reward/daily_reward_world_data.json",
            R"({"worldData":{"boxObjects":[{"objectId":"box_a","maxStrength":4},{"objectId":"box_b"}]}})");
        Add("daily_reward/daily_reward_objects_config.json", R"({"objectsConfigData":{"boxObjectIds":["box_b"]}})");
        Add("settings/game_settings.json", R"({"gameSettingsData":{"StoreStatus":true,"ConnectBonusRolls":25}})");
        local = engine::GameObject::Create("local")->AddComponent<LocalDataManager>();
        // The manager holds no data yet; a test decides itself which of the load calls to make.
        statics = engine::GameObject::Create("static")->AddComponent<StaticDataManager>();
    }

    engine::AssetRegistry& assets() { return app.Extension<engine::AssetRegistry>(); }
    void Add(const std::string& address, const std::string& text) { assets().AddData(address, text); }
    // Makes the four loads one after another. They finish inside the calls, so lookups may follow
    // directly without running a frame.
    void LoadAll() {
        statics->GetWorldsCatalogApi();
        statics->GetDailyRewardWorldDataApi();
        statics->GetDailyRewardObjectsConfigApi();
        statics->GetGameSettingsApi();
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own App, asset
    // registry and managers.
    engine::App app;
    LocalDataManager* local = nullptr;
    StaticDataManager* statics = nullptr;
};

TEST_F(StaticDataTest, LookupsBeforeAnyLoadYieldNone) {
    // LocalDataManager already has its records here, but they become visible only through the load
    // calls, so a lookup made too early has to give none and not fail.
    EXPECT_TRUE(statics->worldsCatalogData.worldsCatalog.empty());
    EXPECT_FALSE(statics->GetWorldData("world_1"));
    EXPECT_FALSE(statics->GetWorldTemplateData("world_1"));
    EXPECT_FALSE(statics->GetWorldsCatalogTemplate());
    EXPECT_FALSE(statics->GetOnboardingWorldTemplate(OnboardingStepId::ROLL_1_STEP));
    EXPECT_FALSE(statics->GetBoardObjectData("BREAKABLE", "CRATE"));
    EXPECT_FALSE(statics->GetDailyRewardWorldData());
    EXPECT_FALSE(statics->GetDailyRewardBoxObjectData("box_a"));
    EXPECT_FALSE(statics->gameSettingsData);
}

TEST_F(StaticDataTest, LoadsShareTheAssetsRecordsAndLookUpByExactId) {
    LoadAll();
    // The catalogue lists three addresses, and the absent one leaves no empty slot behind.
    ASSERT_EQ(statics->worldsCatalogData.worldsCatalog.size(), 2u) << "a missing world asset is left out";
    auto world = statics->GetWorldData("world_1");
    ASSERT_TRUE(world);
    EXPECT_EQ(world->worldAssets.thumbnail, "t1.png");
    // Comparing addresses shows that both managers refer to one record, so a change made through
    // one would be seen through the other.
    EXPECT_EQ(world.get(), local->worldsCatalogDataSO->worlds[1]->worldData.get()) << "shared, not copied";
    // Ids are compared with their case, so the capital letter is enough to miss.
    EXPECT_FALSE(statics->GetWorldData("World_1"));

    // box_a is found although the objects config lists just box_b: the lookup goes through the
    // daily reward world's boxes, not through the config's list of ids.
    auto box = statics->GetDailyRewardBoxObjectData("box_a");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->maxStrength, 4);
    // No maxHitCount is given for box_b in the asset, so 3 is the record's default.
    EXPECT_EQ(statics->GetDailyRewardBoxObjectData("box_b")->maxHitCount, 3);
    EXPECT_FALSE(statics->GetDailyRewardBoxObjectData("box_c"));
    EXPECT_EQ(statics->dailyRewardObjectsConfigData->boxObjectIds, std::vector<std::string>{"box_b"});
    EXPECT_EQ(statics->gameSettingsData->ConnectBonusRolls, 25);
}

// A bad template is dropped on its own; the rest of the load goes on.
TEST_F(StaticDataTest, InvalidTemplatesAreLeftOutOfTheCatalogue) {
    LoadAll();
    ASSERT_TRUE(statics->GetWorldsCatalogTemplate());
    // Four addresses are listed and two of them are bad, so two remain.
    ASSERT_EQ(statics->GetWorldsCatalogTemplate()->catalog.size(), 2u);
    EXPECT_TRUE(statics->GetWorldTemplateData("world_0"));
    EXPECT_TRUE(statics->GetWorldTemplateData("world_1"));
    EXPECT_FALSE(statics->GetWorldTemplateData("world_2")) << "absurd grid";
    EXPECT_FALSE(statics->GetWorldTemplateData("world_3")) << "not JSON";
    // The board objects must have arrived as well, so a bad template does not stop the rest of the
    // load.
    EXPECT_TRUE(statics->boardObjectsCatalogData);
}

TEST_F(StaticDataTest, BoardObjectLookups) {
    LoadAll();
    // Type and subtype both have to match exactly, including case; SUPER_CROWN is not found even
    // though SUPER_CROWN_GOLD begins with it. ANY as a subtype picks some entry of the type's
    // list, so a type with an empty list, or one without a list, still gives none.
    struct Case {
        const char* type;
        const char* subType;
        const char* model;  // nullptr: none
    } cases[] = {
        {"BREAKABLE", "CRATE", "m/crate"},
        {"BREAKABLE", "PAINTCANGREEN2", "m/p2"},
        {"UNBREAKABLE", "CRATE_U", "m/u"},
        {"CROWN", "SUPER_CROWN_GOLD", "m/gold_first"},  // first match wins
        {"CROWN", "SUPER_CROWN", nullptr},
        {"BREAKABLE", "crate", nullptr},
        {"breakable", "CRATE", nullptr},
        {"STATIC", "ANY", nullptr},  // empty list
        {"EMPTY", "ANY", nullptr},
        {"", "CRATE", nullptr},
    };
    for (const auto& c : cases) {
        auto found = statics->GetBoardObjectData(c.type, c.subType);
        if (!c.model) {
            EXPECT_FALSE(found) << c.type << " " << c.subType;
            // There is no record to inspect in this case, and going on would dereference a null
            // result.
            continue;
        }
        ASSERT_TRUE(found) << c.type << " " << c.subType;
        EXPECT_EQ(found->modelAddress, c.model);
    }
}

TEST_F(StaticDataTest, AnySubtypeDrawsEachEntryAlike) {
    LoadAll();
    // A fixed seed makes the draws repeat from run to run, so the limits below cannot fail by
    // chance now and then.
    engine::Random::InitState(1234);
    std::map<std::string, int> counts;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) ++counts[statics->GetBoardObjectData("BREAKABLE", "ANY")->subType];
    // The breakable list has three entries with different subtypes, and each has to turn up at
    // least once.
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [subType, n] : counts) {
        // An even draw gives about 1000 for each entry, so 851 to 1149 passes. The standard
        // deviation is near 26, which puts the limits almost six deviations away.
        EXPECT_GT(n, kDraws / 3 - 150) << subType;
        EXPECT_LT(n, kDraws / 3 + 150) << subType;
    }
}

TEST_F(StaticDataTest, TutorialEntriesOfOneAssetShareTheirInstanceId) {
    // This one call is enough for the tutorial boards, which are loaded along with the world
    // catalogue.
    statics->GetWorldsCatalogApi();
    auto roll1 = statics->GetOnboardingWorldTemplateStepData(OnboardingStepId::ROLL_1_STEP);
    auto roll2 = statics->GetOnboardingWorldTemplateStepData(OnboardingStepId::ROLL_2_STEP);
    auto crown = statics->GetOnboardingWorldTemplateStepData(OnboardingStepId::CROWN_STEP);
    // The entries are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(roll1 && roll2 && crown);
    // The id belongs to the asset and not to the step: both entries name t/0.json. Together with
    // keepPrevIfSame it lets two steps be recognised as using the same board.
    EXPECT_EQ(roll1->worldTemplateInstanceId, roll2->worldTemplateInstanceId);
    EXPECT_NE(roll1->worldTemplateInstanceId, crown->worldTemplateInstanceId);
    EXPECT_TRUE(roll2->keepPrevIfSame);
    EXPECT_FALSE(crown->keepPrevIfSame);
    // The step leads through its entry to t/1.json, whose metadata names world_1.
    EXPECT_EQ(statics->GetOnboardingWorldTemplate(OnboardingStepId::CROWN_STEP)->metadata->worldId, "world_1");
    EXPECT_FALSE(statics->GetOnboardingWorldTemplate(OnboardingStepId::ROLL_3_STEP)) << "no entry";

    // The identity lasts for the app run, across a reload of the assets.
    local->LoadAssets();
    // The reload replaces the records in LocalDataManager; this second load call makes
    // StaticDataManager take them over.
    statics->GetWorldsCatalogApi();
    // roll1 was fetched before the reload, so this compares an id from the old load with one from
    // the new.
    EXPECT_EQ(statics->GetOnboardingWorldTemplateStepData(OnboardingStepId::ROLL_1_STEP)->worldTemplateInstanceId,
              roll1->worldTemplateInstanceId);
}

// The start-up chain starts each load from the previous one's event: all of it runs inside the first call.
TEST_F(StaticDataTest, EventsAreRaisedInsideTheLoadCall) {
    std::vector<std::string> order;
    // The handler starts the next load while the first is still raising its event, so a load must
    // have stored its data before it raises. The line after the nested call marks when control
    // comes back.
    statics->OnWorldsCatalogComplete.Add([&] {
        order.push_back("worlds");
        statics->GetDailyRewardWorldDataApi();
        order.push_back("worlds returned");
    });
    statics->OnDailyRewardWorldDataComplete.Add([&] {
        order.push_back("daily world");
        statics->GetDailyRewardObjectsConfigApi();
    });
    statics->OnDailyRewardObjectsConfigDataComplete.Add([&] {
        order.push_back("daily config");
        statics->GetGameSettingsApi();
    });
    statics->OnGameSettingsComplete.Add([&] { order.push_back("settings"); });
    statics->GetWorldsCatalogApi();
    // "worlds returned" is last because the three later loads run nested inside the first handler.
    // With loads that finished in a later frame it would come second.
    EXPECT_EQ(order, (std::vector<std::string>{"worlds", "daily world", "daily config", "settings", "worlds returned"}));
    EXPECT_TRUE(statics->gameSettingsData);
}

TEST_F(StaticDataTest, WithoutLocalDataEveryLoadKeepsWhatItHadAndStillRaises) {
    LoadAll();
    // Kept to compare with the record found after the second load.
    auto world = statics->GetWorldData("world_0");
    // The immediate form removes the manager without waiting for a frame, so Instance() is empty
    // on the next line. The fixture's local pointer dangles from here on and must not be used.
    engine::DestroyImmediate(local->gameObject());
    ASSERT_EQ(LocalDataManager::Instance(), nullptr);
    int raised = 0;
    // Pointers are listed so that the handlers are added to the manager's own events and not to
    // copies. They are added after the first LoadAll, so just the second one is counted.
    for (auto* event : {&statics->OnWorldsCatalogComplete, &statics->OnDailyRewardWorldDataComplete,
                        &statics->OnDailyRewardObjectsConfigDataComplete, &statics->OnGameSettingsComplete})
        event->Add([&] { ++raised; });
    LoadAll();
    // One call per event: a load that finds no source still reports completion, or a chain that
    // waits for the event would stop there.
    EXPECT_EQ(raised, 4);
    // The same record as before, so the failed load neither cleared the catalogue nor rebuilt it.
    EXPECT_EQ(statics->GetWorldData("world_0"), world);
    EXPECT_TRUE(statics->GetBoardObjectData("BREAKABLE", "CRATE"));
    EXPECT_TRUE(statics->gameSettingsData);
}

TEST_F(StaticDataTest, MissingAssetsGiveEmptyOrAbsentCatalogues) {
    // Clearing these after SetUp stands for assets that could not be loaded; the other records
    // stay in place.
    local->onboardingWorldTemplateCatalogDataSO = nullptr;
    local->boardObjectsCatalogDataSO = nullptr;
    local->gameSettingsDataSO = nullptr;
    LoadAll();
    // The two kinds of absence differ: the tutorial catalogue exists but is empty, whereas the
    // board objects and the game settings are null and have to be tested before use.
    ASSERT_TRUE(statics->onboardingWorldTemplateCatalogData);
    EXPECT_TRUE(statics->onboardingWorldTemplateCatalogData->catalog.empty());
    EXPECT_FALSE(statics->GetOnboardingWorldTemplateStepData(OnboardingStepId::ROLL_1_STEP));
    EXPECT_FALSE(statics->boardObjectsCatalogData);
    EXPECT_FALSE(statics->GetBoardObjectData("BREAKABLE", "ANY"));
    EXPECT_FALSE(statics->gameSettingsData);
}

// ---- The shipped data ----

class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build has to define VARNELS_SOURCE_DIR as a string. The root is set before
        // LocalDataManager is created, since that manager reads its assets from there.
        app.Extension<engine::AssetRegistry>().SetDataRoot(std::string(VARNELS_SOURCE_DIR) + "/data");
        local = engine::GameObject::Create("local")->AddComponent<LocalDataManager>();
        statics = engine::GameObject::Create("static")->AddComponent<StaticDataManager>();
        // The same four loads as in the fixture above, made once for each test, so the tests below
        // can go straight to lookups.
        statics->GetWorldsCatalogApi();
        statics->GetDailyRewardWorldDataApi();
        statics->GetDailyRewardObjectsConfigApi();
        statics->GetGameSettingsApi();
    }

    // The most breakables a board shows at once; every world must hold more spots than that.
    static constexpr int kMaxBreakablesShown = 20;

    engine::App app;
    LocalDataManager* local = nullptr;
    StaticDataManager* statics = nullptr;
};

TEST_F(ShippedDataTest, WorldsComeInOrderWithTheirTemplates) {
    std::vector<std::string> ids;
    for (const auto& world : statics->worldsCatalogData.worldsCatalog) ids.push_back(world->worldId);
    // The order is part of the check: it is the order in which the catalogue file lists the
    // worlds.
    EXPECT_EQ(ids, (std::vector<std::string>{"world_0", "world_1", "world_2", "world_tourney"}));
    for (const auto& id : ids) {
        auto world = statics->GetWorldData(id);
        EXPECT_FALSE(world->worldAssets.thumbnail.empty()) << id;
        // This refers into the record held by world, so it is valid for as long as that variable
        // lives.
        const auto& physics = world->worldPhysicsSettings;
        // Each random range runs from its minimum to its maximum, and every throw heads into the board.
        for (auto [low, high] : {std::pair{physics.minRandomForceValue, physics.maxRandomForceValue},
                                 std::pair{physics.minRandomTorqueValue, physics.maxRandomTorqueValue}}) {
            // Equal limits are allowed, which fixes that component to one value.
            EXPECT_LE(low.x, high.x) << id;
            EXPECT_LE(low.y, high.y) << id;
            EXPECT_LE(low.z, high.z) << id;
        }
        // Checking the minimum is enough, since the maximum was just required to be no smaller.
        EXPECT_GT(physics.minRandomForceValue.z, 0.0f) << id;
        EXPECT_GT(physics.startPosition.y, 0.0f) << id;
        auto worldTemplate = statics->GetWorldTemplateData(id);
        ASSERT_TRUE(worldTemplate) << id;
        const auto& m = *worldTemplate->metadata;
        EXPECT_GE(m.width, 6);
        EXPECT_GE(m.height, 9);
        EXPECT_EQ(m.depth, 2);
        // The layout is indexed by row, column and level, so its outer size is the height, the
        // next the width and the innermost the depth. A mismatch ends the test at once, because
        // the loops below rely on this shape.
        ASSERT_EQ(worldTemplate->layout.size(), static_cast<size_t>(m.height)) << id;
        // Counts entries by type over the whole board. A type that does not occur reads as zero
        // below, and its minimum then fails.
        std::map<std::string, int> spots;
        for (size_t z = 0; z < worldTemplate->layout.size(); ++z) {
            ASSERT_EQ(worldTemplate->layout[z].size(), static_cast<size_t>(m.width)) << id;
            for (const auto& levels : worldTemplate->layout[z]) {
                ASSERT_EQ(levels.size(), static_cast<size_t>(m.depth)) << id;
                for (size_t k = 0; k < levels.size(); ++k)
                    for (const auto& entry : levels[k]) {
                        // An entry repeats its level as a member, which has to agree with its
                        // position in the layout.
                        EXPECT_EQ(entry.level, static_cast<int32_t>(k)) << id;
                        ++spots[entry.itemType];
                        // EMPTY marks a spot without an object, so there is nothing in the board
                        // catalogue to look up for it. For other types the subtype may also be
                        // ANY, provided the type's list is not empty.
                        if (entry.itemType != "EMPTY") {
                            EXPECT_TRUE(statics->GetBoardObjectData(entry.itemType, entry.itemSubtype))
                                << id << " " << entry.itemType << " " << entry.itemSubtype;
                        }
                    }
            }
        }
        // Strictly more than 20, so a board needs at least 21 breakable spots and showing the full
        // number still leaves one free.
        EXPECT_GT(spots["BREAKABLE"], kMaxBreakablesShown) << id;
        EXPECT_GE(spots["CROWN"], 2) << id;
        EXPECT_GE(spots["STATIC"], 1) << id;
        EXPECT_GE(spots["UNBREAKABLE"], 1) << id;
        EXPECT_GE(spots["EMPTY"], 1) << id;
    }
}

TEST_F(ShippedDataTest, EverySubtypeHasOneEntryInItsTypesList) {
    struct Case {
        const char* type;
        std::vector<std::string> subTypes;
    } cases[] = {
        {"STATIC", {"DUMPSTER", "MANHOLE"}},
        {"BREAKABLE", {"CRATE", "CRATE_CENTER_GLOW", "PAINTCANGREEN1", "PAINTCANGREEN2", "PAINTCANGREEN3"}},
        {"UNBREAKABLE", {"CRATE_U", "PAINTCAN", "GROUP1", "GROUP2", "GROUP3"}},
        {"CROWN", {"SUPER_CROWN", "SUPER_CROWN_GOLD"}},
    };
    for (const auto& c : cases)
        for (const auto& subType : c.subTypes) {
            // Real subtype names are used here and not ANY, so the result does not depend on a
            // random draw.
            auto object = statics->GetBoardObjectData(c.type, subType);
            ASSERT_TRUE(object) << subType;
            EXPECT_EQ(object->type, c.type);
            EXPECT_FALSE(object->modelAddress.empty()) << subType;
            EXPECT_GT(object->modelBounds.extents.x, 0.0f) << subType;
            ASSERT_TRUE(object->behaviours) << subType;
            const auto& b = *object->behaviours;
            // Copied into a string so that the comparisons below compare text; comparing c.type
            // with a literal would compare two addresses.
            std::string type = c.type;
            // For a breakable object both flags must be set. For another type the check asks only
            // that they are not both set, so one of them alone would pass.
            EXPECT_EQ(b.hasBehaviourDestroyableData && b.hasBehaviourSave, type == "BREAKABLE") << subType;
            EXPECT_EQ(b.hasBehaviourUndestroyableData, type == "UNBREAKABLE") << subType;
            EXPECT_EQ(b.hasBehaviourCrown, type == "CROWN") << subType;
            // The flag and the optional data must agree in both directions: a flag without data
            // would leave nothing to read, and data without its flag fails as well.
            EXPECT_EQ(b.hasBehaviourDynamicMoving, b.behaviourDynamicMovingData.has_value()) << subType;
            EXPECT_EQ(b.hasBehaviourDynamicSineMoving, b.behaviourDynamicSineMovingData.has_value()) << subType;
            EXPECT_EQ(b.hasBehaviourDynamicAddForce, b.behaviourDynamicAddForceData.has_value()) << subType;
        }
}

TEST_F(ShippedDataTest, TutorialStepsHaveBoardsAndTheFirstRollsShareOne) {
    using S = OnboardingStepId;
    // A lookup passes only if the step has an entry and that entry's template was loaded. The step
    // is cast to a number so that a failure can print it.
    for (auto step : {S::WELCOME_BONUS_STEP, S::ROLL_1_STEP, S::ROLL_2_STEP, S::ROLL_3_STEP, S::CROWN_STEP})
        EXPECT_TRUE(statics->GetOnboardingWorldTemplate(step)) << static_cast<int>(step);
    // Returns the id of the board asset behind a step, which is equal for steps that name the same
    // asset.
    auto id = [&](S step) { return statics->GetOnboardingWorldTemplateStepData(step)->worldTemplateInstanceId; };
    EXPECT_EQ(id(S::ROLL_1_STEP), id(S::ROLL_2_STEP));
    EXPECT_EQ(id(S::ROLL_2_STEP), id(S::ROLL_3_STEP));
    // The third roll may keep the board that is already there, which makes sense only because the
    // ids above are equal.
    EXPECT_TRUE(statics->GetOnboardingWorldTemplateStepData(S::ROLL_3_STEP)->keepPrevIfSame);
    // The crown step uses another asset, so its board cannot be taken over from the rolls.
    EXPECT_NE(id(S::ROLL_3_STEP), id(S::CROWN_STEP));
}

TEST_F(ShippedDataTest, DailyRewardBoxesAndSettings) {
    // Both records are dereferenced below, so the test stops here if either is absent.
    ASSERT_TRUE(statics->dailyRewardWorldData && statics->dailyRewardObjectsConfigData);
    EXPECT_TRUE(statics->dailyRewardWorldData->worldAssets);
    EXPECT_TRUE(statics->dailyRewardWorldData->worldPhysicsSettings);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(statics->dailyRewardObjectsConfigData->boxObjectIds.empty());
    for (const auto& id : statics->dailyRewardObjectsConfigData->boxObjectIds) {
        // The ids come from the config file and the boxes from the world file, so this fails when
        // one of the files names a box the other does not have.
        auto box = statics->GetDailyRewardBoxObjectData(id);
        ASSERT_TRUE(box) << id;
        EXPECT_FALSE(box->asset2DAddress.empty()) << id;
    }
    ASSERT_TRUE(statics->gameSettingsData);
    // The record's default might be zero, so a positive number shows that the settings file
    // supplies a real bonus.
    EXPECT_GT(statics->gameSettingsData->ConnectBonusRolls, 0);
}

TEST_F(ShippedDataTest, EnglishTableHasTheTimeAndCountryTerms) {
    auto table = app.Extension<engine::AssetRegistry>().GetData("localization/en.json");
    ASSERT_TRUE(table);
    // The table has to be loaded before the terms are read; ServerTime takes its day texts from
    // the same shared table.
    ASSERT_TRUE(engine::Localization::LoadJson(table->text));
    EXPECT_EQ(engine::Localization::GetTerm("TXT_TIME_DAYS"), "{DD} days");
    // The term checked above would give "1 days", so this passes only if the table also has a
    // singular term for one day.
    EXPECT_EQ(ServerTime::GetTimeAsString(86400), "1 day");
    EXPECT_EQ(ServerTime::GetTimeAsString(2 * 86400), "2 days");
    // The term's text is itself JSON. The last argument turns exceptions off, so text that does
    // not parse gives a discarded value, and the array check below reports it as an ordinary
    // failure.
    auto countries = nlohmann::json::parse(engine::Localization::GetTerm("TXT_COUNTRIES_INFOS").value_or(""), nullptr, false);
    ASSERT_TRUE(countries.is_array());
    EXPECT_GE(countries.size(), 3u);
    // The size check above does not stop the test, and only the first entry is examined here.
    EXPECT_TRUE(countries[0].contains("alpha2"));
}

}  // namespace
