/*
 * Steps timelines made of tweens, intervals, callbacks and nested sequences through an App and
 * checks values, callback order and end state. A test creates its App before any tween, builds the
 * sequence through chained calls, and then moves time on with RunFrame, RunFrames or RunUntil, or
 * cuts it short with Complete or Kill. Tweens write through pointers to local floats, and
 * callbacks refer to local logs and counters, so those locals must stay alive while frames run.
 * Linear eases keep the expected values easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/app.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

Tween Linear(float* x, float end, float seconds) {
    return Tweens::To(x, end, seconds).SetEase(Ease::Linear);
}

// Lets one frame cover several seconds.
void AllowLongFrames(App& app) {
    // Raises the cap on the time one frame may add, so that a frame of 5 or 10 s counts in full.
    // The tests that step by 0.25 s and need no long frame leave the cap as it is.
    app.TimeValues().maximumDeltaTime = 100;
}

TEST(Sequence, AppendJoinInsertAndIntervalsPlaceTweens) {
    App app;
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    // Join starts together with the item placed just before it: b starts with a, but e starts with
    // the inserted d at 0.25, not with c. The times noted beside the calls are those before the
    // final PrependInterval shifts them.
    Sequence s = Tweens::Sequence()
                     .Append(Linear(&a, 1, 1))            // 0 .. 1
                     .Join(Linear(&b, 1, 0.5f))           // 0 .. 0.5
                     .AppendInterval(0.5f)                // 1 .. 1.5
                     .Append(Linear(&c, 1, 1))            // 1.5 .. 2.5
                     .Insert(0.25f, Linear(&d, 1, 0.5f))  // 0.25 .. 0.75
                     .Join(Linear(&e, 1, 0.25f))          // 0.25 .. 0.5
                     .PrependInterval(0.5f);              // everything 0.5 later
    // The last tween, c, ends at 2.5 and the prepended 0.5 moves that to 3. Joined and inserted
    // tweens end earlier, so they add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 3);
    struct Row {
        float a, b, c, d, e;
    };
    // One row per 0.25 s frame. At 1.0, d has run since 0.75, half of its 0.5 s, and reads 0.5,
    // while e, only 0.25 s long, has just reached 1.
    const Row expected[] = {
        {0, 0, 0, 0, 0},         // 0.25
        {0, 0, 0, 0, 0},         // 0.5
        {0.25f, 0.5f, 0, 0, 0},  // 0.75
        {0.5f, 1, 0, 0.5f, 1},   // 1.0
        {0.75f, 1, 0, 1, 1},     // 1.25
        {1, 1, 0, 1, 1},         // 1.5
        {1, 1, 0, 1, 1},         // 1.75
        {1, 1, 0, 1, 1},         // 2.0
        {1, 1, 0.25f, 1, 1},     // 2.25
        {1, 1, 0.5f, 1, 1},      // 2.5
        {1, 1, 0.75f, 1, 1},     // 2.75
        {1, 1, 1, 1, 1},         // 3.0
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        app.RunFrame(0.25);
        const Row& r = expected[i];
        SCOPED_TRACE("after " + std::to_string(0.25 * (i + 1)) + " s");
        EXPECT_FLOAT_EQ(a, r.a);
        EXPECT_FLOAT_EQ(b, r.b);
        EXPECT_FLOAT_EQ(c, r.c);
        EXPECT_FLOAT_EQ(d, r.d);
        EXPECT_FLOAT_EQ(e, r.e);
    }
    // Twelve frames of 0.25 s land exactly on the duration of 3, and that same frame ends the
    // sequence; no further one is needed.
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, ConsecutiveTweensOfOneValueChain) {
    App app;
    AllowLongFrames(app);
    float x = 0;
    // Each tween takes its start value when its turn comes, not when it is built. The second
    // therefore runs from 4 to 10 and gives 7 at 1.5 s, and the third runs from 10 to 0 and gives
    // 5 at 2.5 s.
    Tweens::Sequence().Append(Linear(&x, 4, 1)).Append(Linear(&x, 10, 1)).Append(Linear(&x, 0, 1));
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        app.RunFrame(0.5);
        seen.push_back(x);
    }
    EXPECT_EQ(seen, (std::vector<float>{2, 4, 7, 10, 5, 0}));
}

// Records callbacks and nested completions by name.
struct Log {
    std::vector<std::string> events;
    // The returned callback owns a copy of the name but holds only a pointer to this Log, so the
    // Log must neither move nor end while a sequence can still call it.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

// Shared by several tests. The steps are added out of time order, "at 1.5" before "at 0.5", so the
// log comes out right only if they are sorted by time. The caller's log and x must outlive the
// sequence.
Sequence Timeline(Log& log, float& x) {
    Sequence inner = Tweens::Sequence()
                         .AppendCallback(log.Note("inner start"))
                         .AppendInterval(0.6f)
                         .AppendCallback(log.Note("inner end"));  // 1.6, with "at end" appended after it
    // The inner sequence inserted at 1 lasts 0.6 s and so sets the end at 1.6, where "at end" is
    // appended. "inner end" falls on the same instant and still has to come first.
    return Tweens::Sequence()
        .InsertCallback(0, log.Note("at 0"))
        .Append(Linear(&x, 1, 0.75f).OnComplete(log.Note("tween done")))
        .InsertCallback(1.5f, log.Note("at 1.5"))
        .InsertCallback(0.5f, log.Note("at 0.5"))
        .Insert(1, inner)
        .AppendCallback(log.Note("at end"))
        .OnComplete(log.Note("complete"));
}

// The steps fall at 0, 0.5, 0.75, 1, 1.5, 1.6 and 1.6 s, followed by the completion of the whole.
const std::vector<std::string> kTimelineOrder = {"at 0",   "at 0.5",    "tween done", "inner start",
                                                 "at 1.5", "inner end", "at end",     "complete"};

TEST(Sequence, CallbacksFireOnceInTimeOrderWhateverTheFrameSize) {
    // Frames of 0.25 s land on several callback times, frames of 0.3 s step over 0.5 and 1, and a
    // frame of 10 s crosses the whole 1.6 s at once. The order must be the same in each case.
    for (double dt : {1.0 / 60, 0.25, 0.3, 1.0, 10.0}) {
        App app;
        AllowLongFrames(app);
        Log log;
        float x = 0;
        Sequence s = Timeline(log, x);
        app.RunUntil([&] { return !s.IsActive(); }, 20, dt);
        // Extra frames after the end would expose a callback that fires twice.
        app.RunFrames(3, dt);
        EXPECT_EQ(log.events, kTimelineOrder) << "frame " << dt;
        EXPECT_FLOAT_EQ(x, 1) << "frame " << dt;
    }
}

TEST(Sequence, CompleteRunsWhatIsLeftInOrderAndSnapsValues) {
    App app;
    Log log;
    float x = 0;
    Sequence s = Timeline(log, x);
    app.RunFrame(0.25);
    app.RunFrame(0.25);
    EXPECT_EQ(log.events, (std::vector<std::string>{"at 0", "at 0.5"}));
    // Complete does its work inside the call: the log and x are checked with no frame in between.
    s.Complete();
    EXPECT_EQ(log.events, kTimelineOrder);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FALSE(s.IsActive());
    app.RunFrames(10, 0.25);
    EXPECT_EQ(log.events.size(), kTimelineOrder.size());
}

TEST(Sequence, KillStopsWhereItIsUnlessAskedToComplete) {
    for (bool complete : {false, true}) {
        App app;
        Log log;
        float x = 0;
        Sequence s = Timeline(log, x);
        s.OnKill(log.Note("killed"));
        app.RunFrames(2, 0.25);
        // A plain kill drops the remaining callbacks and leaves x where 0.5 s of a 0.75 s tween
        // put it, about 0.667. A completing kill first runs what is left. "killed" comes last
        // either way, even after "complete".
        s.Kill(complete);
        app.RunFrames(10, 0.25);
        std::vector<std::string> expected = {"at 0", "at 0.5"};
        if (complete) expected = kTimelineOrder;
        expected.push_back("killed");
        EXPECT_EQ(log.events, expected) << "complete " << complete;
        EXPECT_FLOAT_EQ(x, complete ? 1.0f : 0.5f / 0.75f) << "complete " << complete;
        EXPECT_FALSE(s.IsActive());
    }
}

TEST(Sequence, KillingFromInsideACallbackStopsTheRest) {
    struct Case {
        std::string name;
        std::function<void(Sequence&)> kill;
        std::vector<std::string> expected;
    };
    // A plain kill drops "b", "c" and the completion even though the same long step had already
    // passed their times. A completing kill still delivers them, once each and in order.
    const Case cases[] = {
        {"kill", [](Sequence& s) { s.Kill(); }, {"a", "killer"}},
        {"kill all", [](Sequence&) { Tweens::KillAll(); }, {"a", "killer"}},
        {"kill completing", [](Sequence& s) { s.Kill(true); }, {"a", "killer", "b", "c", "complete"}},
    };
    for (const auto& c : cases) {
        App app;
        AllowLongFrames(app);
        Log log;
        float x = 0;
        // Declared before it is assigned, because the "killer" callback captures it by reference
        // and needs the finished handle when it runs.
        Sequence s;
        s = Tweens::Sequence()
                .AppendCallback(log.Note("a"))
                .AppendInterval(1)
                .AppendCallback([&] {
                    log.events.push_back("killer");
                    c.kill(s);
                })
                .AppendCallback(log.Note("b"))
                .Append(Linear(&x, 1, 1))
                .AppendCallback(log.Note("c"))
                .OnComplete(log.Note("complete"));
        app.RunFrame(5);  // crosses everything in one step
        app.RunFrames(3, 0.5);
        EXPECT_EQ(log.events, c.expected) << c.name;
        EXPECT_FLOAT_EQ(x, c.name == "kill completing" ? 1.0f : 0.0f) << c.name;
        EXPECT_FALSE(s.IsActive()) << c.name;
        EXPECT_EQ(Tweens::ActiveCount(), 0) << c.name;
    }
}

TEST(Sequence, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // after each 0.5 s frame
        int midpointCalls;          // the callback at 0.5 s
    };
    // Three loops of 1 s take six frames; the seventh value shows that x then rests. Yoyo plays
    // the second loop backwards, giving 0.5 at 1.5 s and 0 at 2 s. The midpoint callback fires at
    // 0.5, 1.5 and 2.5 s, so also on the way back.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 1, 0.5f, 1, 0.5f, 1, 1}, 3},
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 1}, 3},
    };
    for (const auto& c : cases) {
        App app;
        AllowLongFrames(app);
        float x = 0;
        int calls = 0, steps = 0, completes = 0;
        Sequence s = Tweens::Sequence()
                         .Append(Linear(&x, 1, 1))
                         .InsertCallback(0.5f, [&] { ++calls; })
                         .SetLoops(3, c.type)
                         .OnStepComplete([&] { ++steps; })
                         .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (size_t i = 0; i < c.values.size(); ++i) {
            app.RunFrame(0.5);
            seen.push_back(x);
        }
        EXPECT_EQ(seen, c.values) << static_cast<int>(c.type);
        EXPECT_EQ(calls, c.midpointCalls) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST(Sequence, RestartLoopPutsChainedValuesBackAndRerunsStartCallbacks) {
    App app;
    AllowLongFrames(app);
    float x = 0;
    int starts = 0;
    Tweens::Sequence()
        .AppendCallback([&] { ++starts; })
        .Append(Linear(&x, 4, 1))
        .Append(Linear(&x, 8, 1))
        .SetLoops(2);
    app.RunFrame(2.5);  // a loop and a quarter: halfway through the first tween again
    // The new loop puts x back to 0, so halfway to 4 is 2. Starting from the 8 that the first loop
    // ended on would give 6.
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_EQ(starts, 2);
}

TEST(Sequence, YoyoPlaysChainedTweensBackwards) {
    App app;
    AllowLongFrames(app);
    float x = 0;
    std::vector<std::string> log;
    Tweens::Sequence()
        .Append(Linear(&x, 4, 1))
        .AppendCallback([&] { log.push_back("middle at " + std::to_string(x)); })
        .Append(Linear(&x, 8, 1))
        .SetLoops(2, LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 9; ++i) {
        app.RunFrame(0.5);
        seen.push_back(x);
    }
    // The way back starts at 2 s and crosses the callback at 3 s, when x is 4 again. Both log
    // entries read 4 because x is already at the callback's moment when it runs, not at the
    // frame's end or start.
    EXPECT_EQ(seen, (std::vector<float>{2, 4, 6, 8, 6, 4, 2, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"middle at 4.000000", "middle at 4.000000"}));
}

TEST(Sequence, UnscaledSequenceRunsAtTimeScaleZero) {
    App app;
    float scaled = 0, unscaled = 0;
    Tweens::Sequence().Append(Linear(&scaled, 1, 1));
    Tweens::Sequence().Append(Linear(&unscaled, 1, 1)).SetUpdate(true);
    // Set after both sequences are built, yet it holds the scaled one at 0, while the other gains
    // 3 * 0.25 = 0.75.
    Time::SetTimeScale(0);
    app.RunFrames(3, 0.25);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

class Owner : public Component {};

TEST(Sequence, LinkedOwnerDestroyedKillsItAndItsTweens) {
    App app;
    auto* go = GameObject::Create("owner");
    float x = 0;
    int calls = 0;
    Tween inner = Linear(&x, 1, 1).OnComplete([&] { ++calls; });
    Sequence s =
        Tweens::Sequence().Append(inner).AppendCallback([&] { ++calls; }).SetLink(go->AddComponent<Owner>());
    app.RunFrame(0.25);
    EXPECT_TRUE(inner.IsActive());
    // x stays at the 0.25 it had reached. The eight frames that follow would be enough to finish
    // the timeline, so a zero count means that neither the tween's completion nor the appended
    // callback ran.
    DestroyImmediate(go);
    app.RunFrames(8, 0.25);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST(Sequence, NestedTweensAreDrivenOnlyByTheirSequence) {
    App app;
    AllowLongFrames(app);
    float x = 0, y = 0;
    Tween t = Linear(&x, 1, 1);
    Sequence s = Tweens::Sequence().Append(t);
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "the sequence only";
    Tweens::Sequence().Append(t);  // already taken: refused
    // Once a sequence has taken a tween, Kill and Pause on the tween's own handle have no effect:
    // the next frame still moves x to 0.5.
    t.Kill();
    t.Pause();
    app.RunFrame(0.5);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    s.Append(Linear(&y, 1, 1));  // started: refused
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    app.RunFrame(0.5);
    EXPECT_FALSE(t.IsActive());
}

TEST(Sequence, EmptyOrCallbackOnlySequencesFinishOnTheirFirstTick) {
    App app;
    int calls = 0;
    Sequence empty = Tweens::Sequence().OnComplete([&] { ++calls; });
    Sequence callbacks = Tweens::Sequence().AppendCallback([&] { ++calls; }).AppendCallback([&] { ++calls; });
    // Even a frame of zero length ticks the sequences. The three calls are one completion of the
    // empty sequence and two appended callbacks.
    app.RunFrame(0);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(callbacks.IsActive());
}

}  // namespace
