/*
 * Checks the shared base of the dice minigames through two bare managers, one plain and one for
 * ATM scenes. A test gives a manager its world data, spawns dice through the model loader, and
 * then inspects their poses, the throw vectors or the impulse. The central difference is where
 * values come from: a plain manager uses the world's physics settings throughout, while an ATM
 * manager takes the scene's own settings for all but the row of dice. The way back to the world
 * and the contact reports of the machine's parts are tested separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "game/minigames/atm_object.h"
#include "game/minigames/base_atm_minigame_manager.h"
#include "game/scenes/dice_templates.h"
#include "tests/support/game_fixture.h"

namespace {

// The base takes the derived class as its template argument, so a test needs a concrete class. The
// number of dice is a plain field, to be set before the spawn.
class TestDiceManager : public BaseDiceMinigameManager<TestDiceManager> {
public:
    int count = 1;
    int dicesCount() const override { return count; }
};

class TestAtmManager : public BaseATMMinigameManager<TestAtmManager> {
public:
    int count = 1;
    int dicesCount() const override { return count; }
};

constexpr const char* kDieAddress = "test/minigame_die";

std::shared_ptr<const WorldData> World(float startX, float width) {
    auto world = std::make_shared<WorldData>();
    world->worldId = "world_0";
    WorldPhysicsSettingsData& s = world->worldPhysicsSettings;
    // Start x and width are left to the caller since the row is computed from them. The force
    // ranges are uneven on purpose of the checks below: 12 as the largest z and 2 to 4 for y can
    // be told apart in a throw.
    s.startPosition = {startX, 3, -6};
    s.startRotation = {0, 90, 0};
    s.startScale = {width, width, width};
    s.diceMass = 2;
    s.maxAngularVelocity = 7;
    s.minRandomForceValue = {-1, 2, 8};
    s.maxRandomForceValue = {1, 4, 12};
    s.minRandomTorqueValue = {-3, -3, -3};
    s.maxRandomTorqueValue = {3, 3, 3};
    world->worldAssetsATM.attackDiceAssetAddress = kDieAddress;
    return world;
}

// An ATM scene's own settings: another height, depth, turn, size and force ranges.
std::shared_ptr<const ATMWorldDataSO> SceneSettings() {
    auto settings = std::make_shared<ATMWorldDataSO>();
    WorldPhysicsSettingsData& s = settings->ATMWorldPhysicsSettings;
    // Start x is 40, far from any world used here, so a row built from the wrong settings cannot
    // pass by chance.
    s.startPosition = {40, 1, -5};
    s.startRotation = {0, 0, 45};
    s.startScale = {0.5f, 0.5f, 0.5f};
    s.diceMass = 1;
    s.minRandomForceValue = {-2, 1, 6};
    s.maxRandomForceValue = {2, 5, 9};
    return settings;
}

class FrameworkTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fixed seed makes the random throws the same on every run.
        engine::Random::InitState(7);
        app.RegisterTemplate(kDieAddress, DiceTemplates::DieTemplate());
        holder = engine::GameObject::Create("DicesHolder");
    }
    // Adds the manager to an inactive object and activates it afterwards, so that the holder is
    // already set when the component wakes up.
    template <class M>
    M* Make() {
        auto* go = engine::GameObject::Create("Manager");
        go->SetActive(false);
        auto* manager = go->AddComponent<M>();
        manager->dicesHolder = holder;
        go->SetActive(true);
        return manager;
    }
    // Spawns and lets every die arrive.
    template <class M>
    void Spawn(M& manager) {
        manager.CreateDices(kDieAddress);
        // Dice arrive asynchronously; the frames let the loads finish before the count is checked.
        app.RunFrames(2);
        ASSERT_EQ(static_cast<int>(manager.DiceList().size()), manager.count);
    }
    engine::GameObject* holder = nullptr;
};

// ---------------------------------------------------------------- the row of dice

struct RowCase {
    const char* name;
    bool atmScene;
    int count;
    // Scales the row as well as the dice: a step between neighbours is width * (1 + distance).
    float width;     // the world's start scale x
    float startX;    // the world's start position x
    // The gap between two dice, measured in die widths.
    float distance;  // dicesStartDistance
    std::vector<float> xs;
};

class RowPlacement : public FrameworkTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowPlacement, TheRowComesFromTheWorldAndEverythingElseFromTheSettingsInUse) {
    const RowCase& c = GetParam();
    const auto world = World(c.startX, c.width);
    std::vector<Dice*> dice;
    // The settings that should apply to everything except x. The ATM branch replaces them with the
    // scene's.
    WorldPhysicsSettingsData inUse = world->worldPhysicsSettings;
    if (c.atmScene) {
        auto* manager = Make<TestAtmManager>();
        manager->count = c.count;
        manager->dicesStartDistance = c.distance;
        // The scene's settings go in before SetData, because that call fills in the settings in
        // use.
        manager->worldSettings = SceneSettings();
        manager->SetData(world);
        inUse = manager->worldSettings->ATMWorldPhysicsSettings;
        ASSERT_NO_FATAL_FAILURE(Spawn(*manager));
        for (auto& d : manager->DiceList()) dice.push_back(d.Get());
    } else {
        auto* manager = Make<TestDiceManager>();
        manager->count = c.count;
        manager->dicesStartDistance = c.distance;
        manager->SetData(world);
        ASSERT_NO_FATAL_FAILURE(Spawn(*manager));
        for (auto& d : manager->DiceList()) dice.push_back(d.Get());
    }
    ASSERT_EQ(dice.size(), c.xs.size());
    for (size_t i = 0; i < dice.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Transform* t = dice[i]->transform();
        EXPECT_NEAR(t->position().x, c.xs[i], 1e-4);
        EXPECT_NEAR(t->position().y, inUse.startPosition.y, 1e-4);
        EXPECT_NEAR(t->position().z, inUse.startPosition.z, 1e-4);
        EXPECT_NEAR(t->localScale().x, inUse.startScale.x, 1e-6);
        // Compares the angle between the rotations, since different Euler angles can describe the
        // same turn.
        EXPECT_LT(engine::Quaternion::Angle(t->rotation(), engine::Quaternion::Euler(inUse.startRotation)), 0.01f);
        EXPECT_NEAR(dice[i]->diceBody()->mass(), inUse.diceMass, 1e-6);
        // Gravity stays off while a die waits for its throw; otherwise it would fall from the
        // start pose.
        EXPECT_FALSE(dice[i]->diceBody()->useGravity());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowPlacement,
    ::testing::Values(RowCase{"OneDieStandsAtTheStart", false, 1, 0.6f, 2, 2.5f, {2}},
                      RowCase{"TwoUnitDiceStandAThreeAndAHalfApart", false, 2, 1, 0, 2.5f, {-1.75f, 1.75f}},
                      RowCase{"ThreeDiceCentreOnTheStart", false, 3, 0.6f, 2, 2.5f, {-0.1f, 2.0f, 4.1f}},
                      RowCase{"NoGapLeavesThemTouching", false, 2, 1, 0, 0, {-0.5f, 0.5f}},
                      RowCase{"AnAtmSceneKeepsTheWorldsRowAndItsOwnHeight", true, 2, 1, 3, 2.5f, {1.25f, 4.75f}},
                      RowCase{"AnAtmSceneWithOneDie", true, 1, 0.6f, -2, 2.5f, {-2}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- arrivals

TEST_F(FrameworkTest, EachArrivalLinesUpTheDicePresentAndRaisesOneRollReadyInAnAtmScene) {
    auto* manager = Make<TestAtmManager>();
    manager->count = 2;
    manager->worldSettings = SceneSettings();
    manager->SetData(World(0, 1));
    int ready = 0;
    std::vector<size_t> presentAtArrival;
    manager->OnRollReady.Add([&] { ++ready; });
    // Records the list's size inside the callback. The expected 1 and 2 show that a die is in the
    // list before its arrival is announced.
    manager->OnDiceInstantiateCompletedAction.Add([&](Dice*) { presentAtArrival.push_back(manager->DiceList().size()); });
    auto* loader = ModelLoader::Current();
    // Manual completion holds the loads back until CompletePending, so the test can look at the
    // moment before any die exists.
    loader->SetCompletion(ModelLoader::Completion::Manual);
    manager->CreateDices(kDieAddress);
    EXPECT_TRUE(manager->DiceList().empty()) << "the spawn is asynchronous";
    loader->CompletePending();
    // Roll-ready is raised for each arrival and not once for the full set, so a listener must
    // expect it twice with two dice.
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(presentAtArrival, (std::vector<size_t>{1, 2}));
    Dice* first = manager->DiceList()[0].Get();
    // With both dice present the step is 3.5, and the first stands half of it to the left of x =
    // 0.
    EXPECT_NEAR(first->transform()->position().x, -1.75f, 1e-4);
}

TEST_F(FrameworkTest, ADieOfAnEarlierSpawnArrivingLateIsNotTaken) {
    auto* manager = Make<TestDiceManager>();
    manager->SetData(World(0, 1));
    ModelLoader::Current()->SetCompletion(ModelLoader::Completion::Manual);
    manager->CreateDices(kDieAddress);
    // The second spawn supersedes the first while both loads are pending, so just one of the two
    // copies that arrive may be kept.
    manager->CreateDices(kDieAddress);
    ModelLoader::Current()->CompletePending();
    // Gives the destroyed copy a frame to leave the holder before the children are counted.
    app.RunFrame(0.02);
    EXPECT_EQ(manager->DiceList().size(), 1u);
    EXPECT_EQ(holder->children().size(), 1u) << "the late copy is destroyed";
}

TEST_F(FrameworkTest, WithoutWorldDataOrWithAFailedLoadThereIsNoDie) {
    auto* manager = Make<TestDiceManager>();
    // Without world data there is nothing to place a die by, so the request ends without one.
    manager->CreateDices(kDieAddress);
    app.RunFrames(2);
    EXPECT_TRUE(manager->DiceList().empty());
    manager->SetData(World(0, 1));
    // Clearing the world data does not reset the physics settings copied from it; the mass of 2
    // remains.
    manager->SetData(nullptr);
    EXPECT_FALSE(manager->worldData());
    EXPECT_NEAR(manager->worldPhysicsSettingsData.diceMass, 2, 1e-6) << "the settings in use stay";
    manager->SetData(World(0, 1));
    ModelLoader::Current()->FailAddress(kDieAddress);
    manager->CreateDices(kDieAddress);
    app.RunFrames(2);
    EXPECT_TRUE(manager->DiceList().empty());
}

// ---------------------------------------------------------------- throw vectors

TEST_F(FrameworkTest, TapAndSwipeSetTheThrowAndMoveNothing) {
    auto* manager = Make<TestDiceManager>();
    manager->SetData(World(0, 1));
    ASSERT_NO_FATAL_FAILURE(Spawn(*manager));
    const engine::Vector3 before = manager->DiceList()[0]->transform()->position();
    const auto& s = manager->worldPhysicsSettingsData;
    // The throw is drawn at random, so the ranges are checked over 20 taps.
    for (int i = 0; i < 20; ++i) {
        manager->OnDiceRollTap();
        for (auto [v, lo, hi] : {std::tuple{manager->throwForce.x, s.minRandomForceValue.x, s.maxRandomForceValue.x},
                                 std::tuple{manager->throwForce.y, s.minRandomForceValue.y, s.maxRandomForceValue.y},
                                 std::tuple{manager->throwForce.z, s.minRandomForceValue.z, s.maxRandomForceValue.z},
                                 std::tuple{manager->throwTorque.x, s.minRandomTorqueValue.x, s.maxRandomTorqueValue.x},
                                 std::tuple{manager->throwTorque.z, s.minRandomTorqueValue.z, s.maxRandomTorqueValue.z}}) {
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
        }
    }
    // Drops the lines logged so far, so that the two expected below belong to the swipe.
    logLines.clear();
    manager->OnDiceRollJoystick({0.6f, 0.8f});
    // The swipe scales both x and z by the largest z force: 0.6 * 12 = 7.2 and 0.8 * 12 = 9.6. The
    // height stays random between 2 and 4.
    EXPECT_NEAR(manager->throwForce.x, 0.6f * 12, 1e-5);
    EXPECT_NEAR(manager->throwForce.z, 0.8f * 12, 1e-5);
    EXPECT_GE(manager->throwForce.y, 2);
    EXPECT_LE(manager->throwForce.y, 4);
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("joystickInput = (0.60, 0.80)"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[1].find("joystickThrowForce = "), std::string::npos);
    app.RunFrames(30);
    // Tap and swipe just store the vectors. The die stays where it was until DoDiceRoll.
    EXPECT_NEAR((manager->DiceList()[0]->transform()->position() - before).Magnitude(), 0, 1e-5);
}

TEST_F(FrameworkTest, AnAtmSceneSwipesWithItsOwnRangesAndLogsNothing) {
    auto* manager = Make<TestAtmManager>();
    manager->worldSettings = SceneSettings();
    manager->SetData(World(0, 1));
    logLines.clear();
    manager->OnDiceRollJoystick({-0.6f, 0.8f});
    // Here the swipe drives x and y, each scaled by its own largest value: -0.6 * 2 = -1.2 and 0.8
    // * 5 = 4. The forward force z is the random one, between 6 and 9.
    EXPECT_NEAR(manager->throwForce.x, -0.6f * 2, 1e-5);
    EXPECT_NEAR(manager->throwForce.y, 0.8f * 5, 1e-5);
    EXPECT_GE(manager->throwForce.z, 6);
    EXPECT_LE(manager->throwForce.z, 9);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(FrameworkTest, AThrowResetsThenGivesOneImpulseEachWithTheFixedTurnCap) {
    auto* manager = Make<TestDiceManager>();
    manager->SetData(World(0, 1));
    ASSERT_NO_FATAL_FAILURE(Spawn(*manager));
    Dice* die = manager->DiceList()[0].Get();
    // Moved away from its start, so that the reset at the beginning of the throw can be seen.
    die->transform()->SetPosition({5, 5, 5});
    int starts = 0;
    manager->OnRollStart.Add([&] { ++starts; });
    manager->SetThrowForce({0, 4, 10});
    manager->SetThrowTorque({0, 0, 0});
    manager->DoDiceRoll();
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(die->transform()->position().x, 0, 1e-5) << "thrown from the start pose";
    // The throw sets its own cap of 50 in place of the world's 7.
    EXPECT_FLOAT_EQ(die->diceBody()->maxAngularVelocity(), 50) << "not the settings' 7";
    EXPECT_TRUE(die->diceBody()->useGravity());
    // An impulse: the speed is the force over the mass.
    EXPECT_NEAR(die->diceBody()->velocity().z, 5, 1e-4);
    // With mass 2, force 10 gives speed 5 and force 4 gives 2. Both are read before a frame runs,
    // so gravity has not yet changed them.
    EXPECT_NEAR(die->diceBody()->velocity().y, 2, 1e-4);
}

// ---------------------------------------------------------------- the way back

class WayBack : public FrameworkTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WayBack, LeavesForTheEnteredWorldOrTheGameMenu) {
    const std::string& entered = GetParam();
    std::vector<std::string> loaded;
    // Empty scenes suffice, as the test looks at which name is loaded and not at its content.
    for (const char* scene : {"world_1", "GameMenu"}) app.RegisterScene(scene, [] {});
    app.sceneLoaded.Add([&](const std::string& name) { loaded.push_back(name); });
    // An empty parameter stands for a player who came from the homepage and has entered no world.
    if (!entered.empty()) player->EnterWorld(entered);
    auto* manager = Make<TestAtmManager>();
    manager->GoBackToWorldScene();
    // The screen for the next scene is queued within the call itself, so it is checked before the
    // frame that completes the load.
    EXPECT_EQ(ui->nextScreenIds, (std::vector<GlobalEnums::UIScreenId>{entered.empty()
                                                                           ? GlobalEnums::UIScreenId::MainMenu
                                                                           : GlobalEnums::UIScreenId::Gameplay}));
    app.RunFrame(0.02);
    EXPECT_EQ(loaded, (std::vector<std::string>{entered.empty() ? "GameMenu" : entered}));
}

INSTANTIATE_TEST_SUITE_P(Cases, WayBack, ::testing::Values("world_1", ""),
                         [](const auto& info) { return info.param.empty() ? "FromTheHomepage" : "FromAWorld"; });

// ---------------------------------------------------------------- ATM parts

class RecordingAtm : public ATMObject {
public:
    // Contacts in the order in which they were reported, across all parts.
    std::vector<std::string> calls;
    void OnCollisionBody() override { calls.push_back("Body"); }
    void OnCollisionShield() override { calls.push_back("Shield"); }
    void OnCollisionTarget() override { calls.push_back("Target"); }
    void OnCollisionBounds() override { calls.push_back("Bounds"); }
};

TEST_F(FrameworkTest, EveryPartReportsEachBeginningContactOfADieAndNothingElse) {
    auto* atm = engine::GameObject::Create("ATM")->AddComponent<RecordingAtm>();
    auto* die = engine::GameObject::Create("Die");
    // The tag is what marks a die for the parts; the crate has a collider as well but another tag,
    // and is ignored.
    die->tag = "Dice";
    auto* dieCollider = die->AddComponent<engine::BoxCollider>();
    auto* other = engine::GameObject::Create("Crate");
    other->tag = "BoardObject";
    auto* otherCollider = other->AddComponent<engine::BoxCollider>();
    using Part = ATMCollider::ATMPart;
    for (Part part : {Part::Body, Part::Shield, Part::Target, Part::Bounds}) {
        auto* collider = engine::GameObject::Create("Part")->AddComponent<ATMCollider>();
        collider->part = part;
        collider->OnTriggerEnter(dieCollider);  // no machine yet
        collider->parentObject = atm;
        collider->OnTriggerEnter(otherCollider);
        collider->OnTriggerEnter(dieCollider);
        // Repeated contacts are passed on without filtering. Two per part are expected, because
        // the contact before the machine was assigned is dropped. Limiting a throw to one result
        // is left to the receiver.
        collider->OnTriggerEnter(dieCollider);
    }
    EXPECT_EQ(atm->calls, (std::vector<std::string>{"Body", "Body", "Shield", "Shield", "Target", "Target", "Bounds",
                                                    "Bounds"}));
}

}  // namespace
