/*
 * Starts coroutines on host components and checks on which frame, and by which clock, they resume
 * and what ends them. StartCoroutine runs the body at once up to its first wait, and each later
 * RunFrame may resume it. Coroutines report through references to locals of the test, which must
 * therefore outlive them. A coroutine belongs to the component that started it and ends when that
 * component's object is deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/future.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

class Host : public Component {};

struct Probe {
    std::vector<uint64_t> frames;  // frame count at each resume
    bool finished = false;
};

// Notes the frame count before and after one wait chosen by kind. The zero delays and the
// predicate that is true from the start leave nothing to wait for, so what remains is the minimum
// of one frame.
Coroutine Waits(Probe& p, int kind) {
    p.frames.push_back(Time::FrameCount());
    switch (kind) {
        case 0: co_await NextFrame(); break;
        case 1: co_await WaitForSeconds(0.0); break;
        case 2: co_await WaitUntil([] { return true; }); break;
        case 3: co_await WaitForEndOfFrame(); break;
        case 4: co_await WaitForSecondsRealtime(0.0); break;
    }
    p.frames.push_back(Time::FrameCount());
    p.finished = true;
}

TEST(Coroutines, EveryWaitLastsAtLeastOneFrame) {
    for (int kind = 0; kind < 5; ++kind) {
        App app;
        auto* host = GameObject::Create("h")->AddComponent<Host>();
        app.RunFrame(0.016);
        Probe p;
        host->StartCoroutine(Waits(p, kind));
        ASSERT_EQ(p.frames.size(), 1u) << "runs synchronously up to its first wait, kind " << kind;
        app.RunFrame(0.016);
        ASSERT_TRUE(p.finished) << "kind " << kind;
        EXPECT_EQ(p.frames[1], p.frames[0] + 1) << "kind " << kind;
    }
}

TEST(Coroutines, ScaledAndRealSecondsFollowTheirClocks) {
    App app;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Probe scaled, real;
    // The probe is passed as a parameter, not captured: the lambda object is gone after this
    // statement, while parameters are kept in the coroutine's own frame.
    host->StartCoroutine([](Probe& p) -> Coroutine {
        co_await WaitForSeconds(1.0);
        p.finished = true;
    }(scaled));
    host->StartCoroutine([](Probe& p) -> Coroutine {
        co_await WaitForSecondsRealtime(1.0);
        p.finished = true;
    }(real));
    Time::SetTimeScale(0.5f);
    app.RunFrames(60, 1.0 / 60);  // one real second, half a scaled one
    EXPECT_TRUE(real.finished);
    EXPECT_FALSE(scaled.finished);
    // Together 121 frames at half speed give about 1.008 scaled seconds, one frame past the exact
    // second, which leaves room for rounding.
    app.RunFrames(61, 1.0 / 60);
    EXPECT_TRUE(scaled.finished);
}

Coroutine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST(Coroutines, EndWhenOwnerDeactivatedOrDestroyedOrStopped) {
    App app;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* c = GameObject::Create("c");
    int ta = 0, tb = 0, tc = 0;
    a->AddComponent<Host>()->StartCoroutine(Forever(ta));
    b->AddComponent<Host>()->StartCoroutine(Forever(tb));
    auto* hc = c->AddComponent<Host>();
    uint64_t id = hc->StartCoroutine(Forever(tc));
    app.RunFrames(2);
    // One tick comes from the synchronous start and two from the frames.
    EXPECT_EQ(ta, 3);
    a->SetActive(false);
    Destroy(b);
    hc->StopCoroutine(id);
    app.RunFrames(3);
    a->SetActive(true);
    app.RunFrames(3);
    EXPECT_EQ(ta, 3) << "deactivation ends the coroutine; it does not come back";
    EXPECT_EQ(tb, 4) << "runs in the frame of the deferred destroy, then ends";
    EXPECT_EQ(tc, 3);
    EXPECT_EQ(app.Coroutines().RunningCount(), 0u);
}

Coroutine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame();
    log.push_back("inner end");
}
Coroutine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer resumed");
}

TEST(Coroutines, AwaitingAnotherCoroutineResumesWhenItEnds) {
    App app;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    // Starting the outer coroutine also runs the inner one up to its first wait, all before this
    // call returns.
    host->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // A single frame both ends the inner coroutine and resumes the outer one.
    app.RunFrame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer resumed"}));
}

Coroutine NoWait(int& calls) {
    ++calls;
    co_return;
}
Coroutine AwaitsNoWait(int& calls, bool& done) {
    co_await NoWait(calls);
    co_await NoWait(calls);
    done = true;
}

TEST(Coroutines, AwaitingACoroutineThatEndsAtOnceStillWaitsAFrame) {
    App app;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int calls = 0;
    bool done = false;
    host->StartCoroutine(AwaitsNoWait(calls, done));
    // The first NoWait has already run, but its caller resumes only on the next frame, where the
    // second one runs. The frame after that sets done, so two awaits take two frames.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(done);
    app.RunFrames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(done);
}

TEST(Coroutines, AwaitFutureResumesWithValueOnALaterFrame) {
    App app;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Promise<int> promise;
    int got = 0;
    host->StartCoroutine([](Future<int> f, int& out) -> Coroutine { out = co_await f; }(promise.GetFuture(), got));
    // The future is still unresolved, so this frame passes without a resume.
    app.RunFrame(0.016);
    EXPECT_EQ(got, 0);
    promise.Resolve(7);
    EXPECT_EQ(got, 0) << "resolution does not resume inside the call";
    app.RunFrame(0.016);
    EXPECT_EQ(got, 7);
}

class SelfStopper : public Component {
public:
    int ticks = 0;
    Coroutine Run() {
        while (true) {
            // The body is still executing when it stops itself. It goes on to the co_await below
            // and is not resumed from there, so ticks stays at 2: one from the start, one from the
            // first frame.
            if (++ticks == 2) StopAllCoroutines();
            co_await NextFrame();
        }
    }
};

TEST(Coroutines, ACoroutineMayStopItself) {
    App app;
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    app.RunFrames(4);
    EXPECT_EQ(s->ticks, 2);
    EXPECT_EQ(app.Coroutines().RunningCount(), 0u);
}

}  // namespace
