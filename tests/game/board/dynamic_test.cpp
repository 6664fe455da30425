/*
 * Checks the board's moving and reacting behaviours through the phases of a dice throw: a
 * simulation in which they record every step, a replay that shows the recording with its effects,
 * and free movement afterwards. The fixture drives the first two by hand over the same step
 * numbers, so a test can find an event in the recording and expect the replay to show it at that
 * very step. Contacts are passed straight to the handlers, and the global auto-simulation switch
 * tells these whether a throw is being simulated. Waves and doors come from board templates and
 * join the same list of behaviours. Some tests skip the phases and step a single behaviour
 * directly.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/board/board_object_behaviour_destroyable.h"
#include "game/board/board_object_behaviour_dynamic_add_force.h"
#include "game/board/board_object_behaviour_dynamic_moving.h"
#include "game/board/board_object_behaviour_dynamic_obstacle_collide_effect.h"
#include "game/board/board_object_behaviour_dynamic_sine_moving.h"
#include "game/board/board_object_behaviour_undestroyable.h"
#include "game/board/board_object_behaviour_wave.h"
#include "game/board/board_object_behaviour_wave_drop.h"
#include "game/board/door_object.h"
#include "game/board/wave_object.h"
#include "tests/game/board/board_fixture.h"

namespace boardtest {
namespace {

class DynamicTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Models are complete when the creation call returns, so effects can be counted from the
        // first step on.
        app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::Immediate);
    }
    void TearDown() override {
        // The auto-simulation switch is global and SimulateSteps leaves it off, so it is restored
        // for whichever test runs next.
        engine::Physics::SetAutoSimulation(true);
        BoardTest::TearDown();
    }

    // The change callback edits a copy of the behaviour data, so a test can alter a timer or speed
    // without touching the static entry. The id always ends in 0_0_0: two objects of the same type
    // and subtype in one test would share it.
    BoardObject* Create(const std::string& type, const std::string& subtype,
                        const std::function<void(BoardObjectBehavioursData&)>& change = {}) {
        auto data = std::make_shared<BoardObjectData>(*statics->GetBoardObjectData(type, subtype));
        if (change) {
            auto flags = *data->behaviours;
            change(flags);
            data->behaviours = flags;
        }
        return board->CreateBoardObject(GridUtils::GetObjectId(type, subtype, 0, 0, 0), data, Layout{});
    }
    // Steps the simulation by hand as the throw does: physics, then every registered behaviour.
    void SimulateSteps(int from, int to, const std::function<void(int)>& during = {}) {
        // Must precede the first step, because contact handlers look at this switch to tell a
        // simulated contact from a live one. It stays off on return; Replay turns it on again.
        engine::Physics::SetAutoSimulation(false);
        board->SetDynamicState(DynamicState::Simulate);
        for (int i = from; i <= to; ++i) {
            currentStep = i;
            // Runs before the behaviours record, so a contact raised in the callback for step i
            // ends up in the record of step i.
            if (during) during(i);
            for (auto* b : board->DynamicBehaviours()) b->DoFixedUpdateAndRecord(i);
        }
    }
    void Replay(int last, const std::function<void(int)>& after = {}) {
        engine::Physics::SetAutoSimulation(true);
        board->SetDynamicState(DynamicState::ReplaySimulation);
        // Starts at 1, so whatever was recorded at step 0 is never shown.
        for (int i = 1; i <= last; ++i) {
            currentStep = i;
            for (auto* b : board->DynamicBehaviours()) b->ReplaySimulation(i);
            // Called once all behaviours have replayed step i, so the callback sees the effects
            // and visibility that this step produced.
            if (after) after(i);
        }
        board->SetDynamicState(DynamicState::MoveFreely);
    }
    // Set before each step's callbacks, so that event handlers can log when they were called; -1
    // until the first step.
    int currentStep = -1;

    // Fills in only the die's collider and body; the remaining fields keep their defaults.
    engine::Collision DieCollision(engine::Rigidbody* die) {
        engine::Collision c;
        c.collider = die->GetComponent<engine::Collider>();
        c.rigidbody = die;
        return c;
    }
};

struct HitCase {
    const char* type;
    const char* subtype;
};

class SimulatedHitTest : public DynamicTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(SimulatedHitTest, AHitIsRecordedAtItsStepAndStepZeroIsNeverReplayed) {
    auto* object = Create(GetParam().type, GetParam().subtype);
    ASSERT_TRUE(object->boardObjectModel);
    auto collides = CountPlays(object->boardObjectModel->OnCollideEffect);
    std::vector<int> hits, rewards;
    // This event arrives during the simulation, the reward event below only during the replay, so
    // the same step counter serves both logs.
    board->OnHitUndestroyableObjectAction.Add([&](BoardObject*) { hits.push_back(currentStep); });
    board->OnHitUndestroyableObjectRewardAnimAction.Add(
        [&](BoardObject*) { rewards.push_back(currentStep); });
    auto* die = Die({5, 5, 5});
    // Contacts at steps 0 and 2: the first tests the step that is not replayed, the second an
    // ordinary one.
    SimulateSteps(0, 4, [&](int i) {
        if (i == 0 || i == 2) object->OnCollisionEnterEvent(DieCollision(die));
    });
    EXPECT_EQ(*collides, 0) << "nothing is shown while simulating";
    std::vector<int> played;
    Replay(4, [&](int i) {
        // More plays than logged steps means that the effect has just played; at most one entry is
        // added per step.
        if (*collides > static_cast<int>(played.size())) played.push_back(i);
    });
    const bool unbreakable = std::string(GetParam().type) == "UNBREAKABLE";
    if (unbreakable) {
        EXPECT_EQ(hits, (std::vector<int>{0, 2})) << "counted at once, at every contact";
        EXPECT_EQ(rewards, std::vector<int>{2});
    } else {
        EXPECT_EQ(played, std::vector<int>{2});
    }
    // A live contact counts for nothing.
    object->OnCollisionEnterEvent(DieCollision(die));
    // Replay has switched auto-simulation back on, so the contact above was a live one. Recording
    // one more step shows that it was not kept as a pending hit.
    for (auto* b : board->DynamicBehaviours()) b->DoFixedUpdateAndRecord(5);
    EXPECT_EQ(hits.size(), unbreakable ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimulatedHitTest,
                         ::testing::Values(HitCase{"UNBREAKABLE", "CRATE_U"}, HitCase{"STATIC", "DUMPSTER"}));

TEST_F(DynamicTest, APadSwitchesOnItsTimerAndTheReplayShowsTheSwitches) {
    // One second on and one second off let two switches fall within the 2.4 s of steps, and a
    // third only after them.
    auto* pad = Create("STATIC", "MANHOLE", [](BoardObjectBehavioursData& f) {
        f.behaviourDynamicAddForceData->activeTime = 1;
        f.behaviourDynamicAddForceData->inactiveTime = 1;
    });
    auto* force = pad->behaviourDynamicAddForce.Get();
    ASSERT_NE(force, nullptr);
    EXPECT_TRUE(force->active) << "starts on";
    auto starts = CountPlays(pad->boardObjectModel->OnAddForceStartEffect);
    auto ends = CountPlays(pad->boardObjectModel->OnAddForceEndEffect);
    SimulateSteps(0, 120);
    EXPECT_EQ(*starts + *ends, 0);
    // The switches: after more than one second of steps each.
    std::vector<int> switches;
    // Compares each step with the one before, hence the start at 1; an entry is the first step in
    // the new state.
    for (int i = 1; i <= 120; ++i)
        if (force->recordInformation[i].active != force->recordInformation[i - 1].active)
            switches.push_back(i);
    ASSERT_EQ(switches.size(), 2u);
    // Step i has added i + 1 fixed steps to the timer.
    EXPECT_GT((switches[0] + 1) * 0.02f, 1.0f);
    // Steps last 0.02 s, so a switch at step 50 has 51 * 0.02 = 1.02 s on the timer, inside the
    // bounds. The upper bound leaves about one step for rounding.
    EXPECT_LE((switches[0] + 1) * 0.02f, 1.04f);
    EXPECT_FALSE(force->recordInformation[switches[0]].active);
    std::vector<std::pair<int, std::string>> played;
    int lastStarts = 0, lastEnds = 0;
    Replay(120, [&](int i) {
        // A count that differs from the previous step's means that the effect played at step i.
        // Both are checked, so a step that played both would be logged twice.
        if (*starts != lastStarts) played.push_back({i, "start"});
        if (*ends != lastEnds) played.push_back({i, "end"});
        lastStarts = *starts, lastEnds = *ends;
    });
    EXPECT_EQ(played,
              (std::vector<std::pair<int, std::string>>{{switches[0], "end"}, {switches[1], "start"}}));
    // Live, the pad goes on switching by itself and plays its effects.
    app.RunUntil([&] { return *ends == 2; }, 3.0, 0.02);
    // The replay accounted for the first of these ends, so the second was played live.
    EXPECT_EQ(*ends, 2);
}

TEST_F(DynamicTest, AnActivePadPushesADieUp) {
    auto* pad = Create("STATIC", "MANHOLE", [](BoardObjectBehavioursData& f) {
        f.behaviourDynamicAddForceData->speedMultiplier = 20;
    });
    pad->transform()->SetLocalPosition({0, 3, 0});  // clear of the ground
    // Returns the vertical speed a fresh die has gained after three steps with the pad forced on
    // or off.
    auto push = [&](bool on) {
        pad->behaviourDynamicAddForce->active = on;
        // A small die sliding through the pad's volume, gravity off.
        auto* die = Die(pad->transform()->position() + engine::Vector3{0, -0.48f, 0}, 0.3f);
        // Without gravity the pad is the only source of vertical speed. The sideways speed of 2
        // matters as well, since the push is proportional to it.
        die->SetUseGravity(false);
        die->SetVelocity({2, 0, 0});
        engine::Physics::SetAutoSimulation(false);
        for (int i = 0; i < 3; ++i) engine::Physics::Simulate(0.02f);
        const float up = die->velocity().y;
        // Removed at once, not at the end of the frame, so that the next call's die is alone in
        // the pad's volume.
        engine::DestroyImmediate(die->gameObject());
        return up;
    };
    // An inactive pad must leave the speed at exactly zero. For the active one, 0.02 * 2 * 20 / 7
    // gives about 0.114.
    EXPECT_FLOAT_EQ(push(false), 0.0f);
    // The stays start the step after the die entered, and each push acts in the step after it:
    // of three steps, one is pushed, by speed x 20 on a body of mass 7.
    EXPECT_NEAR(push(true), 0.02f * 2.0f * 20 / 7, 0.01f);
}

TEST_F(DynamicTest, AWaveVanishesAndReappearsAtTheRecordedSteps) {
    // Seeding twice lets the test read the draw in advance: the first seed serves the line below,
    // the second resets the generator so that the wave draws the same wait. Another draw before
    // the wave's own would upset this.
    engine::Random::InitState(5);
    const float wait = engine::Random::Range(0.5f, 1.0f);  // the one draw this throw makes
    engine::Random::InitState(5);
    auto* wave = BoardTemplates::BuildWave(*boardRoot, board, {2, 5}, 3.0f);
    auto* mover = wave->waveBehaviour.Get();
    ASSERT_EQ(board->DynamicBehaviours().size(), 1u) << "awake, it joined its board";
    ASSERT_EQ(mover->targets.size(), 2u);
    // Standing on target 0 already, the wave has index 1 as its next goal.
    EXPECT_EQ(wave->transform()->position(), mover->targets[0]->position()) << "starts on its first target";
    EXPECT_EQ(mover->currentTargetIndex, 1);
    auto vanish = CountPlays(wave->OnWillTeleportEffect);
    auto appear = CountPlays(wave->OnTeleportedEffect);
    SimulateSteps(0, 400);
    EXPECT_EQ(*vanish + *appear, 0);
    int vanished = -1, reappeared = -1;
    for (int i = 0; i <= 400; ++i) {
        const auto& r = mover->recordInformationDynamicMoving[i];
        // The check for a negative value keeps the first occurrence, since a wave may vanish more
        // than once in 401 steps.
        if (r.doWillTeleport && vanished < 0) vanished = i;
        if (r.doTeleport && reappeared < 0) reappeared = i;
    }
    ASSERT_GT(vanished, 0);
    ASSERT_GT(reappeared, vanished);
    // The record of the vanishing step already holds the first target's position: the jump back
    // happens while the wave is hidden, so it is not seen.
    EXPECT_FALSE(mover->recordInformationDynamicMoving[vanished].active);
    EXPECT_EQ(mover->recordInformationDynamicMoving[vanished].recordedPosition,
              mover->targets[0]->position());
    // Hidden for the drawn time (counted in whole steps), then back heading for the second target.
    EXPECT_NEAR((reappeared - vanished) * 0.02f, wait, 0.04f);
    EXPECT_TRUE(mover->recordInformationDynamicMoving[reappeared].active);
    engine::GameObject* model = wave->staticModel->gameObject();
    std::vector<std::string> seen;
    Replay(400, [&](int i) {
        // Visibility and play count are read just after the step was replayed; a count of 1 means
        // that the effect has played once so far and was not repeated.
        if (i == vanished)
            seen.push_back(std::string("vanish ") + (model->activeSelf() ? "shown" : "hidden") + " " +
                           std::to_string(*vanish));
        if (i == reappeared)
            seen.push_back(std::string("appear ") + (model->activeSelf() ? "shown" : "hidden") + " " +
                           std::to_string(*appear));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"vanish hidden 1", "appear shown 1"}));
}

TEST_F(DynamicTest, ASineMoverStopsOnItsTargetAndTurnsToTheNext) {
    auto* object = Create("UNBREAKABLE", "GROUP2", [](BoardObjectBehavioursData& f) {
        auto& d = *f.behaviourDynamicSineMovingData;
        d.targets = {0, 2, 4};
        // At 0.02 s a step this gives 0.014 units, so the last step before a target would
        // overshoot if it were taken in full.
        d.speed = 0.7f;  // the way there is not a whole number of 0.014-unit steps
        d.targetWaitTime = 0.1f;
    });
    auto* sine = object->behaviourDynamicSineMoving.Get();
    ASSERT_NE(sine, nullptr);
    engine::Transform* first = sine->targets[0].Get();
    engine::Transform* second = sine->targets[1].Get();
    // Leaves the bobbing height out, which would otherwise spoil the distance to a target.
    auto horizontal = [](engine::Vector3 v) { return engine::Vector3{v.x, 0, v.z}; };
    // Shared by both loops below as a limit: a mover that never arrives ends them, and the checks
    // then fail instead of the test hanging.
    int steps = 0;
    while (sine->currentTargetIndex == 0 && steps < 2000) sine->DoFixedUpdate(), ++steps;
    EXPECT_LT(
        engine::Vector3::Distance(horizontal(object->transform()->position()), horizontal(first->position())),
        1e-3f);
    while (sine->currentTargetIndex == 1 && steps < 4000) sine->DoFixedUpdate(), ++steps;
    ASSERT_EQ(sine->currentTargetIndex, 2);
    EXPECT_LT(engine::Vector3::Distance(horizontal(object->transform()->position()),
                                        horizontal(second->position())),
              1e-3f)
        << "it lands on the target, not past it";
    EXPECT_EQ(sine->moveDir,
              horizontal(sine->targets[2]->position() - object->transform()->position()).Normalized())
        << "and heads for the next one";
    // The timer has been counting, so the mover did not turn to the next target in the very step
    // in which it arrived.
    EXPECT_GT(sine->currentTimer, 0.0f) << "after its wait";
}

TEST_F(DynamicTest, AHitBehaviourRecordsThePoseOfItsObjectAsItMoves) {
    struct Case {
        const char* subtype;
        bool moves;
    };
    // One object that stands still and one that moves, as the recorded pose has to be right for
    // both.
    for (const Case& c : {Case{"CRATE_U", false}, Case{"GROUP1", true}}) {
        auto* object = Create("UNBREAKABLE", c.subtype);
        auto* hits = object->behaviourUndestroyable.Get();
        ASSERT_TRUE(hits) << c.subtype;
        ASSERT_EQ(object->behaviourDynamicMoving.Get() != nullptr, c.moves) << c.subtype;
        const engine::Vector3 start = object->transform()->position();
        SimulateSteps(0, 30);
        // The object's pose after step i's move (before any step: its start).
        auto poseAt = [&](int i) {
            // Index -1 stands for the time before the first step and gives the start pose; it
            // occurs for step 0 when the hit behaviour lags by one.
            return c.moves && i >= 0
                       ? object->behaviourDynamicMoving->recordInformationDynamicMoving[static_cast<size_t>(i)].recordedPosition
                       : start;
        };
        // Registered before the mover, the hit behaviour records the pose its step starts from.
        const auto& order = board->DynamicBehaviours();
        const auto at = [&](const BoardObjectBehaviourDynamic* b) { return std::find(order.begin(), order.end(), b) - order.begin(); };
        // Behaviours record in registry order. If the hit behaviour comes before the mover, its
        // record of step 15 holds the pose that the mover reached in step 14; otherwise both
        // agree.
        const int lag = c.moves && at(hits) < at(object->behaviourDynamicMoving.Get()) ? 1 : 0;
        for (int i : {0, 1, 15, 30})
            EXPECT_EQ(hits->recordInformation[static_cast<size_t>(i)].recordedPosition, poseAt(i - lag)) << c.subtype << " " << i;
        if (c.moves) {
            // Without this, a mover that never left its start would pass all the comparisons
            // above.
            EXPECT_NE(poseAt(30), start) << "it moved";
        }
        Replay(30);
        // The replay must end on the pose after the last move, even where the hit behaviour's own
        // last record is one step older.
        EXPECT_EQ(object->transform()->position(), poseAt(30)) << c.subtype;
        // Removed at once, so that the next round's registry does not contain this object's
        // behaviours.
        engine::DestroyImmediate(object->gameObject());
    }
}

TEST_F(DynamicTest, AMoverWithoutTargetsStaysPut) {
    auto* object = Create("UNBREAKABLE", "GROUP1", [](BoardObjectBehavioursData& f) {
        // Neither index leads to a target here, and teleporting is switched on as well, so a mover
        // with nowhere to go must neither move nor prepare a jump.
        f.behaviourDynamicMovingData->targets = {40, 41};
        f.behaviourDynamicMovingData->teleportToStart = true;
    });
    const engine::Vector3 at = object->transform()->position();
    for (int i = 0; i < 200; ++i) object->behaviourDynamicMoving->DoFixedUpdate();
    EXPECT_EQ(object->transform()->position(), at);
    EXPECT_FALSE(object->behaviourDynamicMoving->willTeleport);
}

TEST_F(DynamicTest, AfterTheReplayTheMoverGoesOnFromWhereItStood) {
    auto* object = Create("UNBREAKABLE", "GROUP1");
    auto* mover = object->behaviourDynamicMoving.Get();
    SimulateSteps(0, 50);
    // Read before the replay and used twice: the replay must end here, and live movement must
    // continue from here.
    const engine::Vector3 end = mover->recordInformationDynamicMoving[50].recordedPosition;
    Replay(50);
    EXPECT_EQ(object->transform()->position(), end);
    app.RunFrame(0.02);  // one live step
    // One live step covers at most speed * 0.02; the factor 1.001 absorbs rounding. A larger
    // distance would mean that the mover had jumped elsewhere.
    EXPECT_LE(engine::Vector3::Distance(object->transform()->position(), end),
              mover->behaviourData->speed * 0.02f * 1.001f);
}

class WaveDropTest : public DynamicTest {
protected:
    // Saves the state, builds the wave and lets a frame pass before the breakable is created, so
    // that a wave is there for it to ride. The id has to match the template's cell (1,1), or the
    // saved state would belong to no object.
    BoardObject* Drop(ObjectSaveState saved) {
        const std::string id = "BREAKABLE_PAINTCANGREEN2_1_1_0";
        SaveStates({{id, saved}});
        waveObject = BoardTemplates::BuildWave(*boardRoot, board, {2, 5}, 3.0f);
        app.RunFrame(0.02);
        BuildObjects(Template({{1, 1, "BREAKABLE", "PAINTCANGREEN2"}}));
        return board->GetBoardObjectById(id);
    }
    WaveObject* waveObject = nullptr;
};

TEST_F(WaveDropTest, ANewBreakableRidesAWaveUntilItIsDropped) {
    auto* object = Drop(ObjectSaveState::Active);  // built, it is saved as new
    auto* drop = object->behaviourWaveDrop.Get();
    auto* flat = object->boardObjectModel->asset2DHolder.Get();
    // While it rides, the breakable's flat image hangs under the wave's model and is hidden; the
    // object itself is not moved there.
    ASSERT_EQ(drop->behaviourWave.Get(), waveObject->waveBehaviour.Get());
    EXPECT_EQ(flat->parent(), waveObject->staticModel->gameObject());
    EXPECT_FALSE(flat->activeSelf());
    EXPECT_FALSE(object->behaviourDestroyable->enabled()) << "it cannot break while it rides";
    EXPECT_FALSE(drop->dropActive);

    // The wave reappears live: the drop shows on it.
    waveObject->waveBehaviour->willTeleport = true;
    // With the jump flagged and the timer at zero, the wave need not travel its whole path first.
    // The loop below gives it at most 200 steps to reappear.
    waveObject->waveBehaviour->currentTimer = 0;
    for (int i = 0; i < 200 && !drop->dropActive; ++i) waveObject->waveBehaviour->DoFixedUpdate();
    EXPECT_TRUE(drop->dropActive);
    EXPECT_TRUE(flat->activeSelf());

    auto* waveCollider = waveObject->gameObject()->GetComponentInChildren<engine::Collider>();
    engine::Physics::SetAutoSimulation(false);
    // The same contact is sent twice, first as part of a simulated throw and then live, so only
    // the switch differs between the two outcomes.
    object->OnTriggerEnterEvent(waveCollider);
    EXPECT_TRUE(drop->behaviourWave) << "not while the throw is simulated";
    engine::Physics::SetAutoSimulation(true);
    object->OnTriggerEnterEvent(waveCollider);
    // Dropping undoes the ride completely: the link to the wave is cut, the image returns to its
    // own model at the local origin and is shown, and the object can be broken again.
    EXPECT_FALSE(drop->behaviourWave);
    EXPECT_EQ(flat->parent(), object->boardObjectModel->gameObject());
    EXPECT_EQ(flat->transform()->localPosition(), engine::Vector3::Zero());
    EXPECT_TRUE(flat->activeSelf());
    EXPECT_TRUE(object->behaviourDestroyable->enabled());
    EXPECT_EQ(SavedState(object->objectId), ObjectSaveState::Active);
}

TEST_F(WaveDropTest, ABrokenBreakableDoesNotRide) {
    auto* object = Drop(ObjectSaveState::Destroyed);
    EXPECT_FALSE(object->behaviourWaveDrop->behaviourWave);
    // The link is absent from both sides: the object has no wave, and the wave does not list it
    // among its drops.
    EXPECT_TRUE(waveObject->waveBehaviour->drops.empty());
}

TEST_F(DynamicTest, ADoorOpensWhenADieTouchesItsSwitch) {
    auto* door = BoardTemplates::BuildDoor(*boardRoot, board, {1, 3});
    door->blinkTime = 0.1f;  // from the next blink on
    EXPECT_EQ(board->DynamicBehaviours().size(), 2u) << "its movements take part in the throw";
    std::vector<bool> blinks;
    for (int i = 0; i < 40; ++i) {
        app.RunFrame(0.02);
        // Stores a value only when it differs from the last, so two entries mean at least one
        // change in the 0.8 s of frames.
        if (blinks.empty() || blinks.back() != door->switchOn) blinks.push_back(door->switchOn);
    }
    EXPECT_GE(blinks.size(), 2u) << "it blinks while closed";
    auto* die = Die({5, 5, 5});
    auto* dieCollider = die->GetComponent<engine::Collider>();
    // Touched in the simulation: the movement starts there, the switch waits for the replay.
    engine::Physics::SetAutoSimulation(false);
    door->OnTriggerEnterEvent(dieCollider);
    EXPECT_EQ(door->state, DoorObject::DoorState::Moving);
    EXPECT_TRUE(door->door2DMovingBehaviour->enabled() && door->door3DMovingBehaviour->enabled());
    // The blinking may have stopped in either state, so the expected sprite is derived from the
    // current one instead of being fixed.
    const bool before = door->switchOn;
    EXPECT_EQ(door->switchRenderer->sprite, before ? door->switchOnSprite : door->switchOffSprite);
    engine::Physics::SetAutoSimulation(true);
    // The door is already moving from the simulated touch; the live one still has to get through
    // to turn the switch off.
    door->OnTriggerEnterEvent(dieCollider);
    EXPECT_FALSE(door->switchOn);
    EXPECT_EQ(door->switchRenderer->sprite, door->switchOffSprite);
    // 20 frames make 0.4 s, four blink intervals, enough for a switch that still blinked to
    // change.
    app.RunFrames(20, 0.02);
    EXPECT_FALSE(door->switchOn) << "no more blinking";
    // Touching an opened door again must leave the switch off.
    door->OnTriggerEnterEvent(dieCollider);
    EXPECT_EQ(door->switchRenderer->sprite, door->switchOffSprite);
    EXPECT_NE(door->door3DMovingBehaviour->transform()->localPosition(), engine::Vector3::Zero())
        << "it moves";
}

}  // namespace
}  // namespace boardtest
