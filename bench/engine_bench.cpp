/*
 * Measures the time and allocations of a steady frame and of raising an event to a hundred
 * listeners. Each benchmark fills its own App, runs the measured work a little before timing so
 * that first-use growth is over, then takes g_allocations as a baseline and reports the difference
 * per iteration.
 */
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/anim/tweens.h"
#include "engine/core/app.h"
#include "engine/core/event.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 0.5f; }
};

class Looper : public Component {
public:
    int ticks = 0;
    // Never finishes: each resume adds one tick and suspends again, so every frame has a hundred
    // coroutines to wake.
    Coroutine Loop() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

void BM_SteadyFrame(benchmark::State& state) {
    App app;
    for (int i = 0; i < 1000; ++i) GameObject::Create("spin")->AddComponent<Spinner>();
    for (int i = 0; i < 100; ++i) {
        auto* l = GameObject::Create("loop")->AddComponent<Looper>();
        l->StartCoroutine(l->Loop());
    }
    // The tweens are given the addresses of these floats, so the vector is sized once and never
    // grows. Each sequence lasts 0.5 + 0.25 + 0.5 = 1.25 s, or 75 frames, and loops without end,
    // so tweens stay active however many iterations run.
    std::vector<float> values(100, 0.0f);
    for (auto& v : values)
        Tweens::Sequence()
            .Append(Tweens::To(&v, 1.0f, 0.5f))
            .AppendInterval(0.25f)
            .Append(Tweens::To(&v, 0.0f, 0.5f))
            .SetLoops(-1, LoopType::Restart);
    app.RunFrames(3);  // past Start and the first waits
    size_t before = g_allocations.load();
    for (auto _ : state) app.RunFrame(1.0 / 60.0);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SteadyFrame);

class Sub : public Component {
public:
    int hits = 0;
    void OnRaise(int v) { hits += v; }
};

void BM_EventRaise(benchmark::State& state) {
    App app;
    Event<int> ev;
    for (int i = 0; i < 100; ++i) ev.Add(GameObject::Create("s")->AddComponent<Sub>(), &Sub::OnRaise);
    ev.Raise(1);
    size_t before = g_allocations.load();
    for (auto _ : state) ev.Raise(1);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventRaise);

}  // namespace

BENCHMARK_MAIN();
