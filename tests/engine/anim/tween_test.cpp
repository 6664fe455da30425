/*
 * Runs single tweens through an App and checks values, callback counts and handle state after
 * known stretches of time. A factory call registers a tween with the live App, chained setters
 * configure it, and RunFrame advances it and fires its callbacks. The Tween handle only refers to
 * that running tween, which may end by finishing, by Kill or Complete, with its linked owner or
 * with the App; the handle then reads inactive and can still be called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/math/vector3.h"

using namespace engine;

namespace {

// The linear ease makes progress equal to elapsed time over duration, so a quarter of the time
// gives a quarter of the way.
Tween Linear(float* x, float end, float seconds) {
    return Tweens::To(x, end, seconds).SetEase(Ease::Linear);
}

TEST(Tween, ReachesItsEndOnceThenReadsInactive) {
    App app;
    float x = 2;
    int completes = 0, kills = 0;
    Tween t = Linear(&x, 6, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    app.RunFrame(0.25);
    // A quarter of the way from 2 to 6 is 3.
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    app.RunFrames(3, 0.25);
    EXPECT_FLOAT_EQ(x, 6);
    EXPECT_EQ(completes, 1);
    // OnKill also fires when a tween ends by itself, not just after a call to Kill.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    x = 0;
    app.RunFrames(4, 0.25);
    EXPECT_EQ(x, 0) << "a finished tween never writes again";
    // On a finished tween both calls do nothing, so the completion count stays at 1.
    t.Kill();
    t.Complete();
    EXPECT_EQ(completes, 1);
}

TEST(Tween, HandlesOutliveTheirTweensAndTheirApp) {
    Tween orphan;
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
    {
        App app;
        float x = 0;
        // The handle is declared outside the App's scope and so survives it. Afterwards it reads
        // inactive, takes Complete without effect and reports an elapsed time of 0.
        orphan = Linear(&x, 1, 10);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Complete();
    EXPECT_EQ(orphan.Elapsed(), 0);
    float y = 0;
    EXPECT_FALSE(Tweens::To(&y, 1.0f, 1).IsActive()) << "no app: an inactive handle";
}

TEST(Tween, EasesGenericValues) {
    App app;
    Vector3 p{0, 0, 0};
    // InQuad squares the progress: half the time gives 0.25 of the way, so (4, -8, 2) yields (1,
    // -2, 0.5). The getter and setter refer to p, which must outlive the tween.
    Tweens::To<Vector3>([&] { return p; }, [&](Vector3 v) { p = v; }, Vector3{4, -8, 2}, 1)
        .SetEase(Ease::InQuad);
    Color c{1, 1, 1, 1};
    // Changes only the alpha, from 1 to 0.5 at half time; red is checked to have stayed at 1.
    Tweens::ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0, 1).SetEase(Ease::Linear);
    app.RunFrame(0.25);
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, -2);
    EXPECT_FLOAT_EQ(p.z, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 1);
}

TEST(Tween, StartValueIsReadWhenTheDelayEnds) {
    App app;
    float x = 0;
    int starts = 0;
    Tween t = Linear(&x, 10, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
    app.RunFrame(0.25);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(x, 0);
    // The start is taken at 0.5 s, when the delay is over, so the tween runs from 6 to 10 and not
    // from 0. Half a second later it reads 8. Elapsed leaves the delay out and gives 0.5.
    x = 6;  // moved by someone else during the delay
    app.RunFrame(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(x, 6);
    app.RunFrames(2, 0.25);
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    EXPECT_EQ(starts, 1);
}

TEST(Tween, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // after each 0.25 s frame, three loops of 1 s
    };
    // Twelve frames cover the three loops and the thirteenth shows that the value holds. A Restart
    // loop still shows its end value 1 on the frame that lands on the boundary; the jump back
    // shows one frame later, at 0.25.
    const Case cases[] = {
        {LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 1}},
        {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
    };
    for (const auto& c : cases) {
        App app;
        float x = 0;
        int steps = 0, completes = 0;
        Tween t = Linear(&x, 1, 1).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        for (size_t i = 0; i < c.expected.size(); ++i) {
            app.RunFrame(0.25);
            EXPECT_FLOAT_EQ(x, c.expected[i]) << "loop type " << static_cast<int>(c.type) << " frame " << i;
        }
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(Tween, EndlessLoopsKeepGoingAndIgnoreComplete) {
    App app;
    float x = 0;
    int steps = 0;
    Tween t = Linear(&x, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // 40 frames of 0.25 s make 10 s, or 20 loops of 0.5 s. After an even number of yoyo loops x is
    // back at 0.
    app.RunFrames(40, 0.25);
    // An endless tween has no end to jump to, so Complete leaves it running. Kill(true) does end
    // it.
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_EQ(x, 0);
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, UnscaledTimeIgnoresTheTimeScale) {
    App app;
    float scaled = 0, unscaled = 0;
    Linear(&scaled, 1, 1);
    Linear(&unscaled, 1, 1).SetUpdate(true);
    Time::SetTimeScale(0);
    app.RunFrames(2, 0.25);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    // At scale 2 one 0.25 s frame adds 0.5 to the scaled tween, which had stood still at scale 0.
    // The unscaled one gains 0.25, as before.
    Time::SetTimeScale(2);
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST(Tween, KillCompleteAndPause) {
    struct Case {
        std::string name;
        std::function<void(Tween&)> act;
        float value;  // right after act
        int completes, kills;
    };
    // Complete and Kill(true) give the same result: the end value, one completion and one kill.
    // Pause fires neither callback and is the one case that leaves the tween active.
    const Case cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, 0.25f, 0, 1},
        {"kill completing", [](Tween& t) { t.Kill(true); }, 1, 1, 1},
        {"complete", [](Tween& t) { t.Complete(); }, 1, 1, 1},
        {"pause", [](Tween& t) { t.Pause(); }, 0.25f, 0, 0},
    };
    for (const auto& c : cases) {
        App app;
        float x = 0;
        int completes = 0, kills = 0;
        Tween t = Linear(&x, 1, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        app.RunFrame(0.25);
        c.act(t);
        EXPECT_FLOAT_EQ(x, c.value) << c.name;
        // Two seconds would be enough for the 1 s tween to finish if it were still running.
        app.RunFrames(8, 0.25);
        EXPECT_FLOAT_EQ(x, c.value) << c.name << ": nothing moves afterwards";
        EXPECT_EQ(completes, c.completes) << c.name;
        EXPECT_EQ(kills, c.kills) << c.name;
        EXPECT_EQ(t.IsActive(), c.name == "pause") << c.name;
        EXPECT_FALSE(t.IsPlaying()) << c.name;
    }
}

TEST(Tween, PlayResumesWherePaused) {
    App app;
    float x = 0;
    Tween t = Linear(&x, 1, 1);
    app.RunFrame(0.25);
    t.Pause();
    // The paused second is not made up for: x goes from 0.25 to 0.5 in the frame after Play.
    app.RunFrames(4, 0.25);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

class Owner : public Component {};

TEST(Tween, LinkedOwnerDestroyedKillsWithoutCallbacks) {
    App app;
    auto* go = GameObject::Create("owner");
    auto* comp = go->AddComponent<Owner>();
    float a = 0, b = 0;
    int calls = 0;
    Tween ta =
        Linear(&a, 1, 1).SetLink(go).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
            ++calls;
        });
    Tween tb = Linear(&b, 1, 1).SetLink(comp);
    app.RunFrame(0.25);
    int before = calls;
    // The owner lives through the next frame, so both tweens still move from 0.25 to 0.5 and
    // OnUpdate runs once more. After that the tween ends without OnComplete or OnKill, unlike
    // after a call to Kill.
    Destroy(go);  // takes effect at the end of this frame
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(a, 0.5f);
    app.RunFrames(8, 0.25);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(calls, before + 1) << "only the update of the frame the owner still lived";
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, LinkCanPauseWhileTheOwnerIsInactive) {
    App app;
    auto* go = GameObject::Create("owner");
    float held = 0, free = 0;
    // With this behaviour the tween stands still for the two frames in which the owner is inactive
    // and ends at 0.25. The plain link below ignores the inactive state and reaches 0.75.
    Linear(&held, 1, 1).SetLink(go, LinkBehaviour::PauseWhileInactive);
    Linear(&free, 1, 1).SetLink(go);
    go->SetActive(false);
    app.RunFrames(2, 0.25);
    go->SetActive(true);
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(held, 0.25f);
    EXPECT_FLOAT_EQ(free, 0.75f);
}

TEST(Tween, KillByOwnerOrAll) {
    App app;
    auto* go = GameObject::Create("owner");
    float a = 0, b = 0, c = 0;
    int completes = 0;
    Linear(&a, 1, 1).SetLink(go).OnComplete([&] { ++completes; });
    Linear(&b, 1, 1).SetLink(go).OnComplete([&] { ++completes; });
    Tween tc = Linear(&c, 1, 1);
    app.RunFrame(0.25);
    // Returns how many tweens it ended. Only the two linked to this object count; tc has no link
    // and is left for KillAll.
    EXPECT_EQ(Tweens::Kill(go, true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tween, CallbacksMayKillOrMakeTweensWhileTheRunnerTicks) {
    App app;
    float a = 0, b = 0, c = 0;
    Tween tb, tc;
    int bUpdates = 0;
    Tween ta = Linear(&a, 1, 1);
    // Added in a separate statement because the callback captures ta by reference and uses the
    // finished handle.
    ta.OnUpdate([&] {
        ta.Kill();              // itself
        tb.Kill();              // one later in the same tick
        tc = Linear(&c, 1, 1);  // plays from the next tick
        // Replaces the very callback that is running, so the runner has to cope with its stored
        // function changing during the call.
        ta.OnUpdate(nullptr);
    });
    tb = Linear(&b, 1, 1).OnUpdate([&] { ++bUpdates; });
    app.RunFrame(0.25);
    // The value is written before OnUpdate runs, so a keeps its 0.25 although it kills itself
    // there. b comes later in the tick and is killed before its first step.
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(bUpdates, 0);
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(tc.IsActive());
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(c, 0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST(Tween, CompleteFromItsOwnCallbackFinishesAfterTheStep) {
    App app;
    float x = 0;
    int completes = 0;
    Tween t = Linear(&x, 1, 1);
    // Complete is called in the middle of the tween's own step. The end value and the single
    // completion still arrive within the same RunFrame.
    t.OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completes; });
    app.RunFrame(0.25);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, DelayedCallAndFloat) {
    App app;
    int calls = 0;
    std::vector<float> seen;
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Tweens::Float(10, 20, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    app.RunFrame(0.25);
    EXPECT_EQ(calls, 0);
    app.RunFrame(0.25);
    EXPECT_EQ(calls, 1);
    app.RunFrames(4, 0.25);
    EXPECT_EQ(calls, 1);
    // One value per frame until the end at 1 s. The start value 10 is not reported, and the two
    // frames after the end add nothing.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15, 17.5f, 20}));
}

}  // namespace
