/*
 * Builds a board's objects from small layout templates and checks which objects, ids and events
 * come out, and in what order. The fixture subscribes to the board's creation events before a test
 * starts a pass, so its two logs can be compared with the board's own list. Passes run either at
 * once or as a coroutine spread over time, and the tests run frames by hand to let coroutines,
 * destruction and effects proceed. The last tests look at pooled collision effects and at the
 * sprites and physics materials that the world data supplies.
 */
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"
#include "game/board/board_object_behaviour_dynamic_sine_moving.h"
#include "tests/game/board/board_fixture.h"

namespace boardtest {
namespace {

// Comparing ids instead of pointers makes a failure readable and checks the order too. Each
// pointer is dereferenced unchecked, so the list must hold no null.
std::vector<std::string> Ids(const std::vector<BoardObject*>& objects) {
    std::vector<std::string> ids;
    for (auto* o : objects) ids.push_back(o->objectId);
    return ids;
}

// A reference whose object no longer exists still takes its place in the result as "<gone>", so
// the comparison fails visibly instead of crashing.
std::vector<std::string> Ids(const std::vector<engine::Ref<BoardObject>>& objects) {
    std::vector<std::string> ids;
    for (auto& o : objects) ids.push_back(o ? o->objectId : "<gone>");
    return ids;
}

// Logs ids as strings, not pointers, so that the logs stay usable after the objects themselves are
// destroyed.
class BoardCreationTest : public BoardTest {
protected:
    // The base set-up has to come first, because the subscriptions need its board.
    void SetUp() override {
        BoardTest::SetUp();
        board->OnCreatedBoardObjectAction.Add(
            [this](BoardObject* o) { created.push_back(o ? o->objectId : "<none>"); });
        board->OnCreatedBoardObjectsAction.Add([this](const std::string& type) { passes.push_back(type); });
    }
    // One id per created object, in the order in which the events arrive.
    std::vector<std::string> created;
    // The type string of each finished pass; a pass adds one entry however many objects it made,
    // even if it made none.
    std::vector<std::string> passes;
};

// The entries are listed out of order, so the expected ids show that the order comes from the
// cells. The two entries of unknown kind yield neither an object nor an event and do not stop the
// pass. An id joins type, subtype, x, z and level: {4, 0, "UNBREAKABLE", "CRATE_U", 1} becomes
// UNBREAKABLE_CRATE_U_4_0_1.
TEST_F(BoardCreationTest, BuildsEntriesInLayoutOrderSkippingUnknownOnes) {
    // Row z first, then column x, then level: (2,0) comes before (0,1).
    BuildObjects(Template({{0, 1, "BREAKABLE", "CRATE"},
                           {2, 0, "STATIC", "DUMPSTER"},
                           {1, 0, "UNKNOWN", "THING"},
                           {3, 0, "BREAKABLE", "NO_SUCH_SUBTYPE"},
                           {4, 0, "UNBREAKABLE", "CRATE_U", 1}}));
    const std::vector<std::string> order = {"STATIC_DUMPSTER_2_0_0", "UNBREAKABLE_CRATE_U_4_0_1",
                                            "BREAKABLE_CRATE_0_1_0"};
    EXPECT_EQ(Ids(board->BoardObjects()), order);
    EXPECT_EQ(created, order);
    EXPECT_EQ(passes, std::vector<std::string>{"ALL"});
    for (auto& ref : board->BoardObjects()) {
        EXPECT_EQ(ref->gameObject()->name, ref->objectId);
        EXPECT_EQ(ref->gameObject()->parent(), board->boardObjectsHolder.Get());
    }
    // The grid position of its cell: x from the centre, z against the row, half a cell up per level.
    const auto* upper = board->GetBoardObjectById("UNBREAKABLE_CRATE_U_4_0_1");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->transform()->localPosition(),
              GridUtils::GetWorldPosFromGridPos(1, 8, 8, 4, 0, 1, 0, 0, 0));
}

// The type given to the pass filters the layout: the crate at (1,1) is in the template too, but
// gets no object and no event.
TEST_F(BoardCreationTest, ACrownPassCreatesTheCrownOnly) {
    auto t = Template({{3, 5, "CROWN", "SUPER_CROWN"}, {1, 1, "BREAKABLE", "CRATE"}});
    board->SetWorldTemplateData(t);
    board->CreateBoardObjectsByType("CROWN");
    EXPECT_EQ(Ids(board->BoardObjects()), std::vector<std::string>{"CROWN_SUPER_CROWN_3_5_0"});
    EXPECT_EQ(board->GetBoardObjectById("CROWN_SUPER_CROWN_3_5_0")->gameObject()->name,
              "CROWN_SUPER_CROWN_3_5_0");
    EXPECT_EQ(created.size(), 1u);
    EXPECT_EQ(passes, std::vector<std::string>{"CROWN"});
}

// The end of a pass is reported even if nothing could be built, so a listener that waits for it is
// not left hanging.
TEST_F(BoardCreationTest, WithoutALayoutOrHolderOnlyThePassEnds) {
    board->CreateBoardObjectsByType("BREAKABLE");
    board->SetWorldTemplateData(Template({{1, 1, "BREAKABLE", "CRATE"}}));
    // Cleared only after the template is set, so that the second pass lacks nothing but the
    // holder.
    board->boardObjectsHolder = nullptr;
    board->CreateBoardObjectsByType("ALL");
    EXPECT_TRUE(board->BoardObjects().empty());
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(passes, (std::vector<std::string>{"BREAKABLE", "ALL"}));
}

TEST_F(BoardCreationTest, ATemplateWithoutMetadataPlacesNothing) {
    // The entry itself is valid and of a known kind; the final false, which leaves out the
    // metadata, is what keeps it from being placed.
    board->SetWorldTemplateData(Template({{1, 1, "BREAKABLE", "CRATE"}}, 8, 8, false));
    board->CreateBoardObjects();
    EXPECT_TRUE(board->BoardObjects().empty());
    EXPECT_EQ(passes, std::vector<std::string>{"ALL"});
}

TEST_F(BoardCreationTest, TimedCreationSpreadsTheTypeOverTheDuration) {
    // 20 breakables among 50 entries: one every 0.05 s.
    std::vector<Entry> entries;
    // Two of every five entries are breakable, 50 / 5 * 2 = 20. The index maps to a distinct cell
    // of the 10 x 5 grid: i = 23 becomes a static entry at (3, 2).
    for (int i = 0; i < 50; ++i)
        entries.push_back(
            {i % 10, i / 10, i % 5 < 2 ? "BREAKABLE" : "STATIC", i % 5 < 2 ? "CRATE" : "DUMPSTER"});
    board->SetWorldTemplateData(Template(entries, 10, 5));
    std::vector<double> times;
    board->OnCreatedBoardObjectAction.Add([&](BoardObject*) { times.push_back(engine::Time::GameTime()); });
    // A negative value means that the pass has not ended yet; the run below stops as soon as the
    // event replaces it with a time.
    double end = -1;
    board->OnCreatedBoardObjectsAction.Add([&](const std::string&) { end = engine::Time::GameTime(); });
    const double start = engine::Time::GameTime();
    board->StartCoroutine(board->CreateBoardObjectsByTypeCO("BREAKABLE", 1.0f));
    app.RunUntil([&] { return end >= 0; }, 3.0, 0.01);
    ASSERT_EQ(times.size(), 20u);
    // Objects can only appear on a frame, so a gap of 0.05 s may be off by one 0.01 s frame; the
    // tolerance is just above that.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.05, 0.011);
    EXPECT_NEAR(end - start, 1.0 + 0.01, 0.03);
    EXPECT_EQ(board->GetBoardObjects("BREAKABLE").size(), 20u);
    EXPECT_TRUE(board->GetBoardObjects("STATIC").empty());
    EXPECT_EQ(passes, std::vector<std::string>{"BREAKABLE"});
}

// With nothing of its type to spread, the pass does not wait out its 1.0 s. It still ends from the
// coroutine one frame later, not inside the StartCoroutine call.
TEST_F(BoardCreationTest, TimedCreationWithoutEntriesEndsTheNextFrame) {
    board->SetWorldTemplateData(Template({{1, 1, "STATIC", "DUMPSTER"}}));
    const uint64_t frame = engine::Time::FrameCount();
    uint64_t ended = 0;
    board->OnCreatedBoardObjectsAction.Add([&](const std::string&) { ended = engine::Time::FrameCount(); });
    board->StartCoroutine(board->CreateBoardObjectsByTypeCO("BREAKABLE", 1.0f));
    app.RunFrames(3, 0.02);
    EXPECT_EQ(ended, frame + 1);
}

TEST_F(BoardCreationTest, TimedCreationSurvivesItsTemplateShrinkingOrGoing) {
    std::vector<Entry> entries;
    for (int x = 0; x < 6; ++x) entries.push_back({x, 0, "BREAKABLE", "CRATE"});
    auto t = Template(entries);
    board->SetWorldTemplateData(t);
    // After the second object the template loses its rows, then the board its template.
    board->OnCreatedBoardObjectAction.Add([&](BoardObject*) {
        // The board works on the very template t points to, so the cut reaches the running pass.
        // The fixture subscribed first, so the log already includes the current object: once it
        // holds two ids, the cells x = 2 to 5 vanish before their turn.
        if (created.size() == 2) t->layout.resize(1), t->layout[0].resize(1);
        if (created.size() == 3) board->SetWorldTemplateData(nullptr);
    });
    board->StartCoroutine(board->CreateBoardObjectsByTypeCO("BREAKABLE", 0.3f));
    // 60 frames of 0.02 s make 1.2 s, four times the pass's 0.3 s, so any object still to come
    // would have shown up.
    app.RunFrames(60, 0.02);
    EXPECT_EQ(created.size(), 2u);
    EXPECT_EQ(passes, std::vector<std::string>{"BREAKABLE"});
}

TEST_F(BoardCreationTest, DestroyByTypeKeepsTheOthersInOrder) {
    BuildObjects(Template({{0, 0, "BREAKABLE", "CRATE"},
                           {1, 0, "CROWN", "SUPER_CROWN"},
                           {2, 0, "STATIC", "DUMPSTER"},
                           {3, 0, "BREAKABLE", "CRATE"}}));
    board->DestroyBoardObjectsByType("CROWN");
    EXPECT_EQ(Ids(board->BoardObjects()),
              (std::vector<std::string>{"BREAKABLE_CRATE_0_0_0", "STATIC_DUMPSTER_2_0_0",
                                        "BREAKABLE_CRATE_3_0_0"}));
    // The board's list is updated at once, but the game objects leave the holder later, so a frame
    // must run before its children are counted.
    app.RunFrame(0.02);
    EXPECT_EQ(board->boardObjectsHolder->children().size(), 3u);
    board->DestroyBoardObjects();
    EXPECT_TRUE(board->BoardObjects().empty());
    app.RunFrame(0.02);
    EXPECT_TRUE(board->boardObjectsHolder->children().empty());
    EXPECT_TRUE(board->DynamicBehaviours().empty()) << "the destroyed objects' behaviours left the registry";
}

TEST_F(BoardCreationTest, ActiveQueriesLeaveHiddenObjectsOut) {
    BuildObjects(
        Template({{0, 0, "BREAKABLE", "CRATE"}, {1, 0, "BREAKABLE", "CRATE"}, {2, 0, "STATIC", "DUMPSTER"}}));
    // Hides the object without removing it from the board: the plain query still returns it and
    // only the active one leaves it out.
    board->GetBoardObjectById("BREAKABLE_CRATE_0_0_0")->OnDestroyableStateChanged(true);
    EXPECT_EQ(Ids(board->GetBoardObjects("BREAKABLE")),
              (std::vector<std::string>{"BREAKABLE_CRATE_0_0_0", "BREAKABLE_CRATE_1_0_0"}));
    EXPECT_EQ(Ids(board->GetActiveBoardObjects("BREAKABLE")),
              std::vector<std::string>{"BREAKABLE_CRATE_1_0_0"});
    board->SetBoardObjectsActive("STATIC", false);
    EXPECT_TRUE(board->GetActiveBoardObjects("STATIC").empty());
    EXPECT_EQ(board->GetBoardObjectById("nothing"), nullptr);
}

TEST_F(BoardCreationTest, ObjectsStandInTheirCellBeforeTheirBehavioursSetUp) {
    // A sine mover bobs around where its cell put it and heads for its first target from there.
    auto sine = std::make_shared<BoardObjectData>(*statics->GetBoardObjectData("UNBREAKABLE", "GROUP2"));
    // Stops the test before the optional data is dereferenced for the magnitude below.
    ASSERT_TRUE(sine->behaviours && sine->behaviours->behaviourDynamicSineMovingData);
    board->SetWorldTemplateData(Template({{6, 6, "UNBREAKABLE", "GROUP2"}}));
    board->CreateBoardObjects();
    auto* object = board->GetBoardObjectById("UNBREAKABLE_GROUP2_6_6_0");
    ASSERT_NE(object, nullptr);
    auto* mover = object->behaviourDynamicSineMoving.Get();
    ASSERT_NE(mover, nullptr);
    // The grid position is local to the holder, while the mover works in world space, so it has to
    // be converted before the comparison.
    const engine::Vector3 cell = board->boardObjectsHolder->transform()->TransformPoint(
        GridUtils::GetWorldPosFromGridPos(1, 8, 8, 6, 6, 0, 0, 0, 0));
    const float magnitude = sine->behaviours->behaviourDynamicSineMovingData->magnitude;
    EXPECT_EQ(mover->pos, (cell + engine::Vector3{0, magnitude, 0}));
    ASSERT_FALSE(mover->targets.empty());
    // The height is dropped because the mover heads for its target horizontally and bobs
    // vertically on its own.
    engine::Vector3 toTarget = mover->targets[0]->position() - cell;
    toTarget.y = 0;
    EXPECT_EQ(mover->moveDir, toTarget.Normalized());
}

TEST_F(BoardCreationTest, DiceCollisionEffectsComeFromThePool) {
    // None of the three has been returned when the next is asked for, so the pool has to create
    // one each time.
    for (int i = 0; i < 3; ++i) board->PlayDiceCollisionEffect({0, 0, static_cast<float>(i)});
    EXPECT_EQ(board->effectsPool().CreatedCount(), 3u);
    auto* effect = board->boardEffectsHolder->children().front()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->main.startColor.color, engine::Color::White()) << "no multiplier: white";
    app.RunFrames(40, 0.02);  // longer than the effect
    EXPECT_EQ(board->effectsPool().IdleCount(), 3u);
    // Taking one of the three idle effects leaves two idle and the created count at three.
    board->PlayDiceCollisionEffect({1, 1, 1});
    EXPECT_EQ(board->effectsPool().CreatedCount(), 3u) << "a returned effect is used again";
    EXPECT_EQ(board->effectsPool().IdleCount(), 2u);
}

TEST_F(BoardCreationTest, CreateBoardDressesTheBoardFromTheWorld) {
    board->CreateBoard();
    app.RunFrames(3, 0.02);
    const auto& assets = board->worldData()->worldAssets;
    ASSERT_TRUE(board->groundAndSideWallsRenderer->sprite);
    EXPECT_EQ(board->groundAndSideWallsRenderer->sprite->name, assets.groundAndSideWalls);
    EXPECT_EQ(board->backWallRenderer->sprite->name, assets.backWall);
    EXPECT_EQ(board->jackpotRenderer->sprite->name, assets.jackpotImage);
    // The count is asserted first, since the loop below would pass on an empty list without
    // checking anything.
    ASSERT_EQ(board->terrainColliderList.size(), 5u);
    const auto& physics = board->worldData()->worldPhysicsSettings;
    for (auto& collider : board->terrainColliderList) {
        EXPECT_FLOAT_EQ(collider->material()->dynamicFriction, physics.surfaceDynamicFriction);
        EXPECT_FLOAT_EQ(collider->material()->bounciness, physics.surfaceBounciness);
    }
}

}  // namespace
}  // namespace boardtest
