/*
 * Checks a world's board against its data: the catalogue's models, a board built from a generated
 * layout, a throw that breaks an object, the tool that measures model bounds, and the colliders
 * that act on dice. The board tests first generate a layout, which also fills the worlds manager's
 * catalogues and save data, then hand it to the board, create the objects and run frames until the
 * state they need is reached. The effect and reward box tests use no board; they step physics by
 * hand, so their results depend on a fixed number of 0.02 s steps.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/data/file_io.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/board/board_object_counter.h"
#include "game/board/board_object_progress_bar.h"
#include "game/board/collider_effect.h"
#include "game/board/compute_model_bounds.h"
#include "game/board/damageable_collider.h"
#include "game/board/slow_down_effect.h"
#include "game/board/speed_up_effect.h"
#include "game/board/stop_effect.h"
#include "game/minigames/daily_reward_box_object.h"
#include "game/worlds/world_template_reader.h"
#include "tests/game/board/board_fixture.h"
#include "tests/support/temp_dir.h"

namespace boardtest {
namespace {

std::vector<engine::Collider*> CollidersOf(const engine::GameObject& node) {
    std::vector<engine::Collider*> colliders;
    node.GetComponentsInChildren(colliders, true);
    return colliders;
}

class WorldBoardTest : public BoardTest {
protected:
    // world_0's layout as the worlds manager generates it, with its saved states.
    std::shared_ptr<WorldTemplate> GeneratedLayout() {
        auto text = engine::ReadTextFile(std::string(VARNELS_SOURCE_DIR) +
                                         "/data/worlds/world_0/world_template.json");
        auto full = WorldTemplateReader::Parse(*text, "world_0");
        PlayerWorldProgressData world;
        world.worldId = kWorld;
        // This limit is what the build test counts later: eight breakables on the finished board.
        world.breakablesCountMax = 8;
        player->playerData.worldDefinitionDTOs = {world};
        auto current = WorldsManager::CreateWorldTemplateCurrentWithOccupancyCheck(full);
        // The full template and the one derived from it go into separate catalogues, both under
        // the manager, before the save entries are initialised for this world.
        worlds->worldsCatalogTemplateFull.catalog = {full};
        worlds->worldsCatalogTemplateCurrent.catalog = {current};
        // Old entries are dropped first so that every saved state a test reads comes from this
        // layout. The build test relies on that when it expects Init for each breakable.
        worlds->worldsSaveData.worldsSaveData.clear();
        worlds->InitWorldBoardObjectsSave(kWorld);
        return current;
    }
};

TEST_F(WorldBoardTest, EveryCatalogueModelIsAnAssetWithRelayedColliders) {
    for (const auto* list : {&statics->boardObjectsCatalogData->staticObjects,
                             &statics->boardObjectsCatalogData->breakableObjects,
                             &statics->boardObjectsCatalogData->unbreakableObjects,
                             &statics->boardObjectsCatalogData->crownObjects})
        for (const auto& record : *list) {
            SCOPED_TRACE(record->modelAddress);
            // The lookup returns a pointer to a template that can itself be empty, so the next
            // line checks both levels before the model is instantiated.
            const engine::ObjectTemplate* found = app.FindTemplate(record->modelAddress);
            ASSERT_TRUE(found && *found);
            auto* model = engine::Instantiate(*found);
            auto* root = model->GetComponent<BoardObjectModel>();
            ASSERT_NE(root, nullptr);
            auto colliders = CollidersOf(*model);
            ASSERT_FALSE(colliders.empty());
            for (auto* c : colliders) {
                EXPECT_EQ(c->tag(), "BoardObject");
                auto* relay = c->GetComponent<ColliderEffect>();
                ASSERT_NE(relay, nullptr);
                // Each collider, however deep in the model, must point back to the root component,
                // otherwise contacts on that part would be relayed to the wrong object.
                EXPECT_EQ(relay->parentObject.Get(), root);
                // Breakables, pads and crowns are passed through; the rest are solid.
                const bool passThrough = record->type == "BREAKABLE" || record->type == "CROWN" ||
                                         record->behaviours->hasBehaviourDynamicAddForce;
                // Compared for equality rather than only checked when true, so a solid object that
                // was made a trigger by mistake fails just like a breakable that was left solid.
                EXPECT_EQ(c->isTrigger(), passThrough);
            }
            EXPECT_EQ(ComputeModelBounds::MeasureModel(*model), record->modelBounds)
                << "the catalogue is measured";
            const bool crown = record->type == "CROWN";
            // The comparison works in both directions: a crown without a progress bar fails, and
            // so does any other type that has one. The counter below follows the same rule.
            EXPECT_EQ(model->GetComponentInChildren<BoardObjectProgressBar>(true) != nullptr, crown);
            EXPECT_EQ(model->GetComponentInChildren<BoardObjectCounter>(true) != nullptr, crown);
            if (record->behaviours->hasBehaviourWaveDrop) {
                EXPECT_TRUE(root->asset2DHolder);
            }
            // Removed at once, so models do not pile up in the scene while the loop goes through
            // the catalogue.
            engine::DestroyImmediate(model);
        }
}

TEST_F(WorldBoardTest, AWorldsBoardBuildsFromItsGeneratedLayout) {
    auto layout = GeneratedLayout();
    board->SetWorldTemplateData(layout);
    board->CreateBoard();
    board->CreateBoardObjects();
    // Three short frames are enough for the models to be attached, yet the breakables are still
    // saved as Init. The throw test runs 60 frames and finds them Active, so raising this number
    // can break the state check below.
    app.RunFrames(3, 0.02);
    // Collects the types the layout asks for, going through rows, columns, levels and entries.
    // Entries whose type and subtype have no catalogue record are left out, since no object is
    // expected for them. Being a set, it ignores how often a type occurs.
    std::set<std::string> expected;
    for (const auto& row : layout->layout)
        for (const auto& column : row)
            for (const auto& level : column)
                for (const auto& entry : level)
                    if (statics->GetBoardObjectData(entry.itemType, entry.itemSubtype))
                        expected.insert(entry.itemType);
    ASSERT_FALSE(board->BoardObjects().empty());
    std::set<std::string> built;
    for (auto& ref : board->BoardObjects()) {
        SCOPED_TRACE(ref->objectId);
        ASSERT_TRUE(ref->boardObjectModel);
        EXPECT_FALSE(CollidersOf(*ref->gameObject()).empty());
        built.insert(ref->objectType());
    }
    // Equality catches a type that was never built as well as one the layout did not ask for.
    EXPECT_EQ(built, expected);
    EXPECT_EQ(board->GetBoardObjects("BREAKABLE").size(), 8u);
    for (auto* breakable : board->GetBoardObjects("BREAKABLE"))
        EXPECT_EQ(SavedState(breakable->objectId), ObjectSaveState::Init);
}

TEST_F(WorldBoardTest, AThrowBreaksABreakableInTheReplayAndSavesIt) {
    board->SetWorldTemplateData(GeneratedLayout());
    board->CreateBoardObjects();
    app.RunFrames(60, 0.02);  // models in, intros played: the breakables stand saved as Active
    auto breakables = board->GetBoardObjects("BREAKABLE");
    ASSERT_FALSE(breakables.empty());
    BoardObject* target = breakables.front();
    EXPECT_EQ(SavedState(target->objectId), ObjectSaveState::Active);

    // A die dropped onto the breakable from above.
    auto* die = Die(target->transform()->position() + engine::Vector3{0, 2.5f, 0}, 0.4f);
    // Holds one number per break: the replay step when physics runs automatically, or -1 when the
    // break comes during the manual simulation. A break at the wrong time therefore shows up as a
    // wrong number and not just as an extra entry.
    std::vector<int> brokenAt;
    auto* thrower = Thrower({die});
    board->OnDestroyDestroyableObjectAction.Add([&](BoardObject* o) {
        EXPECT_EQ(o, target);
        brokenAt.push_back(engine::Physics::autoSimulation() ? thrower->replaySteps : -1);
    });
    thrower->Throw({0, -1, 0});
    // Throw has already simulated and recorded the whole roll when it returns, without a frame
    // being run. Nothing may be broken yet, because the break belongs to the replay the player
    // watches.
    EXPECT_TRUE(brokenAt.empty()) << "the simulated die passes through";
    EXPECT_FALSE(target->behaviourDestroyable->destroyed());
    ASSERT_GT(thrower->totalSimulationSteps, 5);

    // The first step at which the recorded die overlaps the breakable's trigger.
    auto* trigger = CollidersOf(*target->gameObject()).front();
    // Copied before the replay, while the breakable is still intact.
    const engine::Bounds zone = trigger->bounds();
    int firstInside = -1;
    for (int i = 0; i <= thrower->totalSimulationSteps && firstInside < 0; ++i) {
        engine::Bounds dieBox;
        dieBox.center = thrower->record[0][static_cast<size_t>(i)].position;
        // Half of the 0.4 die size on each axis. The box ignores the die's rotation, so the step
        // found here can differ slightly from the real contact, which is why the comparison below
        // allows one step either way.
        dieBox.extents = {0.2f, 0.2f, 0.2f};
        if (dieBox.Intersects(zone)) firstInside = i;
    }
    // A value of -1 would mean the die never reached the trigger, and 0 that it started inside it;
    // neither would test a contact made during the roll.
    ASSERT_GT(firstInside, 0);

    ASSERT_TRUE(ReplayToEnd(thrower));
    ASSERT_EQ(brokenAt.size(), 1u) << "broken once, in the replay";
    // If the first overlap is at step 12, breaks at steps 11, 12 and 13 are accepted. The -1 that
    // marks a break during simulation is at least two away from any valid step, so it fails.
    EXPECT_NEAR(brokenAt[0], firstInside, 1) << "at the replayed moment of the contact";
    app.RunFrames(40, 0.02);  // the destroy effect ends
    EXPECT_FALSE(target->IsObjectActive());
    EXPECT_EQ(SavedState(target->objectId), ObjectSaveState::Destroyed);
    // Pins the stored text itself: the state must follow the object's id directly, without spaces,
    // and Destroyed must be written as the number 3.
    EXPECT_NE(SaveFileText().find("\"" + target->objectId + "\",\"saveState\":3"), std::string::npos)
        << "written to wsd.dat";
}

TEST_F(WorldBoardTest, TheModelBoundsToolMeasuresEveryModelAndKeepsWhatFailed) {
    app.Extension<ModelLoader>().FailAddress("board_objects/models/static/manhole");
    auto* tool = engine::GameObject::Create("ComputeModelBounds")->AddComponent<ComputeModelBounds>();
    // This copy is shallow, so its lists still point at the entries of LocalDataManager's
    // catalogue. The loop below gives each static and crown entry data of its own, which keeps the
    // wrong bounds out of the shared catalogue.
    auto catalog =
        std::make_shared<BoardObjectsCatalogDataSO>(*LocalDataManager::Instance()->boardObjectsCatalogDataSO);
    // Hand-written bounds that the models do not have.
    for (auto* list : {&catalog->staticObjects, &catalog->crownObjects})
        for (auto& entry : *list) {
            auto data = std::make_shared<BoardObjectData>(*entry->data);
            data->modelBounds = engine::Bounds({9, 9, 9}, {1, 1, 1});
            entry = std::make_shared<const BoardObjectDataSO>(BoardObjectDataSO{entry->address, data});
        }
    tool->catalogSO = catalog;
    tool->ComputeBounds();
    EXPECT_EQ(tool->objectsCount, 14);
    // ComputeBounds only starts the work; the result is there after frames have run.
    EXPECT_FALSE(tool->computeDone);
    app.RunFrames(2, 0.02);
    EXPECT_TRUE(tool->computeDone);
    // The count reaches 14 although one address fails, so a failed model still counts as handled
    // and does not keep the tool from finishing.
    EXPECT_EQ(tool->instantiatedObjectsCount, 14);
    EXPECT_EQ(catalog->staticObjects[0]->data->modelBounds,
              statics->GetBoardObjectData("STATIC", "DUMPSTER")->modelBounds);
    EXPECT_EQ(catalog->staticObjects[1]->data->modelBounds, engine::Bounds({9, 9, 9}, {1, 1, 1}))
        << "failed: unchanged";
    EXPECT_EQ(catalog->crownObjects[0]->data->modelBounds.extents, (engine::Vector3{0.4f, 0.45f, 0.4f}));

    // Written back into copies of the catalogue's files, the rest of each file kept.
    testsupport::TempDir dir;
    // An entry's address doubles as its path below the data directory. The folders must exist
    // before the copy, because copy_file does not create them.
    std::filesystem::create_directories(dir.Path() / "board_objects/static");
    const std::string address = catalog->staticObjects[0]->address;
    std::filesystem::copy_file(std::string(VARNELS_SOURCE_DIR) + "/data/" + address, dir.Path() / address);
    BoardObjectsCatalogDataSO one;
    // Only the first entry has a file in the temporary directory, so the second one's address must
    // be returned as failed while the first is still written.
    one.staticObjects = {catalog->staticObjects[0], catalog->staticObjects[1]};
    auto failed = ComputeModelBounds::WriteCatalogBounds(one, dir.Path().string());
    EXPECT_EQ(failed, std::vector<std::string>{catalog->staticObjects[1]->address})
        << "its file is not there";
    auto written = engine::ReadTextFile(dir.Path() / address);
    auto original = engine::ReadTextFile(std::string(VARNELS_SOURCE_DIR) + "/data/" + address);
    // Compares the full text, so a change in layout, member order or number format fails as well
    // as a changed bound.
    EXPECT_EQ(*written, *original) << "the shipped bounds are the measured ones";
}

TEST_F(WorldBoardTest, SceneEffectsBrakeSpeedUpAndStopDice) {
    // Gives an effect a 2x2x2 trigger, which dice enter instead of bouncing off. The two zones sit
    // at z 0 and z 6, covering -1 to 1 and 5 to 7, so a die meets only one of them.
    auto zone = [&](auto* effect, engine::Vector3 at) {
        auto* box = effect->gameObject()->template AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        effect->transform()->SetLocalPosition(at);
    };
    auto* slow = engine::GameObject::Create("Slow")->AddComponent<SlowDownEffect>();
    slow->slowDownMultiplier = 40;
    zone(slow, {0, 10, 0});
    auto* fast = engine::GameObject::Create("Fast")->AddComponent<SpeedUpEffect>();
    fast->speedUpMultiplier = 40;
    zone(fast, {0, 10, 6});
    auto speedAfter = [&](engine::Vector3 at) {
        auto* die = Die(at, 0.3f);
        // Without gravity the zone is what changes the speed. Six steps of 0.02 s make 0.12 s, in
        // which a die at speed 1 would move about 0.12 units, well inside the zone's half width of
        // 1.
        die->SetUseGravity(false);
        die->SetVelocity({1, 0, 0});
        engine::Physics::SetAutoSimulation(false);
        for (int i = 0; i < 6; ++i) engine::Physics::Simulate(0.02f);
        engine::Physics::SetAutoSimulation(true);
        const float speed = die->velocity().Magnitude();
        engine::DestroyImmediate(die->gameObject());
        return speed;
    };
    // The die starts at speed 1, so both limits require a clear change of at least a fifth rather
    // than a rounding difference.
    EXPECT_LT(speedAfter({0, 10, 0}), 0.8f);
    EXPECT_GT(speedAfter({0, 10, 6}), 1.2f);

    auto* wall = engine::GameObject::Create("Stop");
    wall->transform()->SetLocalPosition({0, 10, -6});
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 4});
    wall->AddComponent<StopEffect>();
    auto* die = Die({-1, 10, -6}, 0.3f);
    die->SetUseGravity(false);
    die->SetVelocity({5, 0, 0});
    engine::Physics::SetAutoSimulation(false);
    // The die's front starts 0.35 units from the wall's face at x -0.5 and covers 0.1 units a
    // step, so it touches after about four steps; 20 leave ample room. The loop ends as soon as
    // the die sleeps.
    for (int i = 0; i < 20 && !die->IsSleeping(); ++i) engine::Physics::Simulate(0.02f);
    engine::Physics::SetAutoSimulation(true);
    EXPECT_TRUE(die->IsSleeping());
    EXPECT_FALSE(die->useGravity());
    EXPECT_EQ(die->velocity(), engine::Vector3::Zero());
}

TEST_F(WorldBoardTest, ADailyRewardBoxCountsOneHitPerDieCollision) {
    auto* box = engine::GameObject::Create("Box")->AddComponent<DailyRewardBoxObject>();
    auto data = std::make_shared<DailyRewardBoxObjectData>();
    data->maxHitCount = 2;
    data->maxStrength = 2;
    box->objectData = data;
    auto* model = engine::GameObject::Create("BoxModel");
    model->transform()->SetLocalPosition({0, 10, 0});
    model->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    // The collider sits on a separate model object, so this link is what carries a hit to the box
    // that counts it.
    model->AddComponent<DamageableCollider>()->parentObject = box;
    auto* die = Die({0, 11.5f, 0}, 0.4f);
    engine::Physics::SetAutoSimulation(false);
    for (int i = 0; i < 60; ++i) engine::Physics::Simulate(0.02f);
    engine::Physics::SetAutoSimulation(true);
    EXPECT_EQ(box->currentHitCount, 1) << "one collision, one hit, however long the die rests on it";
    EXPECT_FALSE(box->destroyed);
    // Throws the resting die upwards so that it leaves the box. Coming down again is a new
    // collision, which gives the second of the two hits that maxHitCount requires.
    die->SetVelocity({0, 3, 0});
    for (int i = 0; i < 60; ++i) engine::Physics::Simulate(0.02f);
    EXPECT_TRUE(box->destroyed) << "the second hit reached the last damage level";
}

}  // namespace
}  // namespace boardtest
