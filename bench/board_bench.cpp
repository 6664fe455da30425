/*
 * Times a board's record-and-replay cycle and counts the heap allocations of each phase. Record
 * builds the data for one of four kinds of object; the benchmark creates the board, its objects
 * and the dice once, and all iterations share them. Each iteration therefore puts the dice back,
 * switches the board to Simulate, advances physics and the dynamic behaviours together, replays
 * what they recorded, and ends by setting the board to MoveFreely. The counts are differences of
 * g_allocations read between the phases.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/board/model_loader.h"
#include "game/scenes/board_templates.h"

// A throw's share of the board: 40 objects (movers, pads, unbreakables, obstacles, each with its
// model and colliders), two dice, 1000 hand-made steps with every dynamic behaviour recording, then
// the 1000 steps replayed. allocs counts operator new per simulated step (recording allocates
// nothing); replay_allocs per replayed step, where the effects the replay plays cost what the engine
// asks for them (a particle system's Play with its children, a model shown or hidden).
namespace {

constexpr int kSteps = 1000;

// The kind alone decides the behaviour flags; type and model are passed through unchanged, so the
// caller has to pick ones that fit. Object 6, for example, gets kind 6 % 4 = 2: an UNBREAKABLE
// crate with only the undestroyable flag. Any kind outside 0 to 2 falls to the collide-effect
// case.
std::shared_ptr<BoardObjectData> Record(const std::string& type, const std::string& model, int kind) {
    auto data = std::make_shared<BoardObjectData>();
    data->type = type;
    data->modelAddress = model;
    BoardObjectBehavioursData flags;
    switch (kind) {
        case 0: {
            flags.hasBehaviourUndestroyableData = true;
            flags.hasBehaviourDynamicMoving = true;
            BoardObjectBehaviourDynamicMovingData moving;
            moving.targets = {0, 1, 2, 3};
            moving.speed = 2;
            moving.targetWaitTime = 0.2f;
            moving.teleportToStart = true;
            moving.teleportWaitTimeMax = 0.5f;
            flags.behaviourDynamicMovingData = moving;
            break;
        }
        case 1:
            flags.hasBehaviourDynamicAddForce = true;
            flags.behaviourDynamicAddForceData = BoardObjectBehaviourDynamicAddForceData{};
            break;
        case 2:
            flags.hasBehaviourUndestroyableData = true;
            break;
        default:
            flags.hasBehaviourDynamicObstacleCollideEffect = true;
            break;
    }
    data->behaviours = flags;
    return data;
}

void BM_BoardRecordAndReplay(benchmark::State& state) {
    engine::App app;
    BoardTemplates::RegisterAll(app);
    // Set before the first object is created, so that every model the board asks for is loaded
    // under this mode.
    app.Extension<ModelLoader>().SetCompletion(ModelLoader::Completion::Immediate);
    auto* root = engine::GameObject::Create("Board");
    Board* board = BoardTemplates::BuildBoard(*root, 4, 4.0f);
    const char* models[] = {"board_objects/models/unbreakable/group_1", "board_objects/models/static/manhole",
                            "board_objects/models/unbreakable/crate_u",
                            "board_objects/models/static/dumpster"};
    const char* types[] = {"UNBREAKABLE", "STATIC", "UNBREAKABLE", "STATIC"};
    for (int i = 0; i < 40; ++i) {
        const int kind = i % 4;
        Layout entry;
        auto* object = board->CreateBoardObject("object_" + std::to_string(i),
                                                Record(types[kind], models[kind], kind), entry);
        // Lays the objects out eight to a row, with integer division choosing the row. Object 13
        // gets x = 5 - 3.5 = 1.5 and z = 1 - 2 = -1; the whole grid spans x from -3.5 to 3.5 and z
        // from -2 to 2.
        object->transform()->SetLocalPosition(
            {static_cast<float>(i % 8) - 3.5f, 0.5f, static_cast<float>(i / 8) - 2.0f});
    }
    std::vector<engine::Rigidbody*> dice;
    for (int d = 0; d < 2; ++d) {
        auto* die = engine::GameObject::Create("Die");
        die->tag = "Dice";
        die->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        dice.push_back(die->AddComponent<engine::Rigidbody>());
    }
    // One frame runs first to keep start-up work out of the counts. Automatic simulation goes off
    // after it, because the loop below steps physics by hand.
    app.RunFrame(0.02);
    engine::Physics::SetAutoSimulation(false);
    size_t simulated = 0, replayed = 0;
    for (auto _ : state) {
        for (size_t d = 0; d < dice.size(); ++d) {
            dice[d]->transform()->SetPosition({static_cast<float>(d) - 0.5f, 3.0f, -5.0f});
            dice[d]->SetVelocity({0.5f, 1.0f, 8.0f});
        }
        // Read after the dice are placed, so their reset is not charged to the simulation, while
        // the switch to Simulate is.
        const size_t before = g_allocations.load();
        board->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::Simulate);
        for (int i = 0; i < kSteps; ++i) {
            // Physics moves first and the behaviours record second, so the record of step i holds
            // the state after that step.
            engine::Physics::Simulate(0.02f);
            board->ForEachDynamicBehaviour(
                [i](BoardObjectBehaviourDynamic& b) { b.DoFixedUpdateAndRecord(i); });
        }
        const size_t middle = g_allocations.load();
        simulated += middle - before;
        board->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::ReplaySimulation);
        // Replay starts at step 1, so 999 steps are replayed for 1000 recorded ones; the
        // replay_allocs divisor uses kSteps - 1 for the same reason.
        for (int i = 1; i < kSteps; ++i)
            board->ForEachDynamicBehaviour([i](BoardObjectBehaviourDynamic& b) { b.ReplaySimulation(i); });
        board->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
        // The switch back to MoveFreely comes before this reading, so its allocations count as
        // part of the replay.
        replayed += g_allocations.load() - middle;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(simulated) / (iterations * kSteps);
    state.counters["replay_allocs"] = static_cast<double>(replayed) / (iterations * (kSteps - 1));
    state.counters["behaviours"] = static_cast<double>(board->boardObjectBehaviourDynamics.size());
}

}  // namespace

BENCHMARK(BM_BoardRecordAndReplay)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
