#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/new_player_board.h"
#include "bench/side_by_side.h"
#include "engine/assets/asset_registry.h"
#include "engine/core/app.h"
#include "engine/core/device_clock.h"
#include "engine/core/random.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_behaviour_dynamic.h"
#include "game/competitions/tourney_minigame_manager.h"
#include "game/core/local_data_manager.h"
#include "game/core/static_data_manager.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/scenes/board_templates.h"
#include "game/scenes/dice_templates.h"
#include "game/worlds/worlds_manager.h"

// The cash tourney's throw beside the roll loop's, on one board: world_0's as a new player gets it
// (every breakable, its movers), both sessions with two real dice, the same seed, force and
// torque (the tourney's turn-rate cap is its own). Each throw is the frame that computes it through the shared simulator (up to 1000 steps
// with the board's behaviours and contacts, the recording, the first replayed step and the value
// correction). Every round warms both once, then times the two throws one right after the other.
// Allocations are counted per step from the second step to the last, in operator new and in
// Bullet's allocator.
namespace {

using engine::Vector3;
using TourneyState = TourneyMinigameManager::GameplayState;

constexpr uint64_t kSeed = 7;
constexpr const char* kTourneyDieAddress = "bench/tourney_die";

struct Scene {
    engine::App app;
    Board* board = nullptr;
    GameplayManager* gameplay = nullptr;
    TourneyMinigameManager* tourney = nullptr;
    bench::StepMarks* marks = nullptr;
    WorldData world;

    Scene() {
        engine::DeviceClock::Set(1'800'000'000'000);
        const bench::NewPlayerWorld made = bench::NewPlayerInWorld0(app);
        world = made.world;
        PlayerTourneySessionUpdateData session;
        session.sessionDuration = 1 << 30;  // the clock never runs out here
        session.nextDice = {5, 2};
        made.player->playerTourneySessionData = session;

        BoardTemplates::RegisterAll(app);
        auto die = DiceTemplates::DieTemplate();
        die.name = kTourneyDieAddress;
        app.RegisterTemplate(die.name, die);
        engine::GameObject* root = nullptr;
        board = bench::BuildWorld0Board(app, root, made, kSeed);
        gameplay = bench::AddRollSession(root, board, world);

        // The tourney on the same board, with the same world's settings; it gets the board once its
        // own start is over, so it does not build the board again.
        auto record = std::make_shared<WorldData>(world);
        record->worldAssets.dice = kTourneyDieAddress;
        auto* session1 = engine::GameObject::Create("TourneyMinigameManager", root);
        session1->SetActive(false);
        tourney = session1->AddComponent<TourneyMinigameManager>();
        tourney->dicesHolder = engine::GameObject::Create("TourneyDicesHolder", root);
        tourney->worldSettings = std::make_shared<const WorldDataSO>(WorldDataSO{"bench", record});
        session1->SetActive(true);
        for (int i = 0; i < 10 && tourney->state() != TourneyState::RollReady; ++i) app.RunFrame(0.02);
        tourney->board = board;

        marks = bench::AddBoardBehaviour<bench::StepMarks>(root, "StepMarks", board);
        app.RunFrame(0.02);
    }

    struct Throw {
        double ms = 0;
        int steps = 0;
        double news = 0, bullets = 0;
    };

    // The frame that computes the throw, then back to rest without watching the replay.
    Throw World() {
        tourney->ResetDices();
        bench::StartRoll(gameplay, kSeed);
        Throw t = Timed([this] { app.RunFrame(0.0); });
        t.steps = gameplay->totalSimulationSteps() + 1;
        gameplay->simulationDone = gameplay->correctDiceRotation = false;
        board->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
        gameplay->SetState(GameplayManager::GameplayState::WatchIAAd);
        return t;
    }

    Throw Tourney() {
        gameplay->ResetDices();
        engine::Random::InitState(kSeed);
        tourney->SetState(TourneyState::RollReady);
        // The world's force and torque, so both throws are the same throw.
        tourney->OnDiceRollTap();
        tourney->SetThrowForce(gameplay->throwForce);
        tourney->SetThrowTorque(gameplay->throwTorque);
        Throw t = Timed([this] { app.RunFrame(0.0); });
        t.steps = tourney->totalSimulationSteps() + 1;
        tourney->simulationDone = tourney->correctDiceRotation = false;
        board->SetDynamicState(BoardObjectBehaviourDynamic::DynamicState::MoveFreely);
        return t;
    }

    template <class F>
    Throw Timed(F&& run) {
        marks->allocations.Reset();
        const auto start = std::chrono::steady_clock::now();
        run();
        Throw t;
        t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        t.news = marks->allocations.News();
        t.bullets = marks->allocations.Bullets();
        return t;
    }
};

struct Round {
    Scene::Throw world, tourney;
    Round() {
        Scene scene;
        scene.World();
        scene.Tourney();
        world = scene.World();
        tourney = scene.Tourney();
    }
};

void Report(benchmark::State& state, const Scene::Throw& t) {
    state.counters["steps"] = t.steps;
    state.counters["allocs"] = t.news;
    state.counters["bullet_allocs"] = t.bullets;
}

void BM_WorldThrowThroughTheSharedSimulator(benchmark::State& state) {
    Scene::Throw last;
    for (auto _ : state) {
        Round round;
        state.SetIterationTime(round.world.ms / 1000.0);
        last = round.world;
    }
    Report(state, last);
}
void BM_TourneyThrowThroughTheSharedSimulator(benchmark::State& state) {
    Scene::Throw last;
    for (auto _ : state) {
        Round round;
        state.SetIterationTime(round.tourney.ms / 1000.0);
        last = round.tourney;
    }
    Report(state, last);
}
BENCHMARK(BM_WorldThrowThroughTheSharedSimulator)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TourneyThrowThroughTheSharedSimulator)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Both in every round, one right after the other; the goal is a median ratio within 1.1.
void PrintRatio(int rounds) {
    std::vector<double> worldMs, tourneyMs, ratios;
    Round first;
    for (int i = 0; i < rounds; ++i) {
        Round round;
        worldMs.push_back(round.world.ms / round.world.steps);
        tourneyMs.push_back(round.tourney.ms / round.tourney.steps);
        ratios.push_back(tourneyMs.back() / worldMs.back());
    }
    std::cout << "world_0's board: world throw " << first.world.steps << " steps, tourney throw " << first.tourney.steps
              << " steps\n  " << rounds << " rounds, per step: world median " << bench::Median(worldMs)
              << " ms, tourney median " << bench::Median(tourneyMs) << " ms; median ratio tourney/world "
              << bench::Median(ratios) << "\n  allocations per step (operator new, Bullet): world "
              << first.world.news << ", " << first.world.bullets << "; tourney " << first.tourney.news << ", "
              << first.tourney.bullets << std::endl;
}

}  // namespace

// --rounds=N sets the side-by-side rounds (0 skips them).
int main(int argc, char** argv) {
    btAlignedAllocSetCustom(CountingBulletAlloc, CountingBulletFree);
    const int rounds = bench::TakeRounds(argc, argv, 10);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (rounds > 0) PrintRatio(rounds);
    benchmark::Shutdown();
    return 0;
}
