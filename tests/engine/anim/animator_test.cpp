/*
 * Checks an Animator frame by frame: when clip events fire, when states change, and what playback
 * survives disabling, restarting or destruction. Tests that play something create an App first and
 * then advance it in fixed steps, so results can be stated as frame numbers. Many use a Rig, which
 * puts an Animator and a Recorder on one object and feeds them from a controller whose states
 * carry LogStates. Recorder notes events and LogStates notes enters and exits, both stamped with
 * Time::FrameCount(), so the two records can be compared. Play only takes effect in the next
 * update, which is why a frame is run before its result is checked.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/engine/data/log_capture.h"

using namespace engine;

namespace {

// Eight frames make one second: at normal speed, an event at 0.5 s in a clip entered on frame 1 is
// due on frame 4.
constexpr double kFrame = 0.125;  // exact in binary, so event times land on frames exactly

// Builds a clip with one "Mark" event per entry in marks. The index becomes intParameter, so a
// Recorder can tell events apart even when they share a time: marks {0.25, 0.25, 0.5} arrive as
// ids 0, 1 and 2.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, std::vector<float> marks = {},
                                    bool looping = false) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, looping);
    for (size_t i = 0; i < marks.size(); ++i) {
        AnimationEvent e;
        e.time = marks[i];
        e.functionName = "Mark";
        e.intParameter = static_cast<int>(i);
        clip->AddEvent(e);
    }
    return clip;
}

// Notes every "Mark" event with the frame it arrived in.
class Recorder : public Component, public AnimationEventReceiver {
public:
    // Equality lets whole vectors of marks be compared in one check, and PrintTo is the hook
    // GoogleTest finds to print readable values when such a check fails.
    struct Mark {
        uint64_t frame;
        int id;
        bool operator==(const Mark&) const = default;
        friend void PrintTo(const Mark& m, std::ostream* os) {
            *os << "{frame " << m.frame << ", id " << m.id << "}";
        }
    };
    // Binding by name in the constructor means the handler is in place before a clip can fire; the
    // string has to match the functionName that Clip sets.
    Recorder() { AddAnimationEvent("Mark", &Recorder::OnMark); }
    void OnMark(int id) {
        // The mark is stored before the hook runs, so it is counted even when the hook disables
        // the animator or starts another state.
        marks.push_back({Time::FrameCount(), id});
        if (onMark) onMark(id);
    }
    std::vector<Mark> marks;
    std::function<void(int)> onMark;
};

// Writes enters and exits into a shared log.
class LogStates : public StateMachineBehaviour {
public:
    // Keeps a reference, not a copy, so the log must still exist whenever a state carrying this
    // behaviour is entered or left.
    explicit LogStates(std::vector<std::string>& log) : log_(log) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        log_.push_back("enter " + info.name + " @" + std::to_string(Time::FrameCount()) + " L" +
                       std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        log_.push_back("exit " + info.name + " @" + std::to_string(Time::FrameCount()));
    }

private:
    std::vector<std::string>& log_;
};

// Member order matters: go is created first because the two components are added to it by the
// initializers that follow. Creating the object needs a live App, so declare the App before the
// Rig. A Rig should stay where it was built, since the behaviours added by State refer to its log
// member.
struct Rig {
    GameObject* go = GameObject::Create("animated");
    Animator* animator = go->AddComponent<Animator>();
    Recorder* recorder = go->AddComponent<Recorder>();
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    std::vector<std::string> log;

    Rig() { animator->runtimeAnimatorController = controller; }
    // Returns a reference to the controller's own state, so transitions pushed onto it by a test
    // affect the running animator. No test here names a default for a Rig, so the first state
    // added is the one it starts in.
    AnimatorState& State(std::string name, std::shared_ptr<AnimationClip> clip) {
        AnimatorState& s = controller->AddState(std::move(name), std::move(clip));
        s.behaviours.push_back(std::make_shared<LogStates>(log));
        return s;
    }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

// The frame of a mark is its time divided by the clip time gained per frame, with the mark at 0
// falling in frame 1. At time scale 0.5 a frame adds 0.0625 s, so 0.25 s is reached on frame 4; at
// speed 2 it adds 0.25 s, so the marks at 0 and 0.25 both land in frame 1. While paused, scaled
// time still enters the state and fires the mark at 0, but goes no further.
TEST(Animator, EventsFireInTheFrameTheirTimeIsReachedOnTheAnimatorsClock) {
    struct Case {
        const char* name;
        AnimatorUpdateMode mode;
        float timeScale;
        float speed;
        std::vector<uint64_t> frames;  // the frame of each mark: at 0, 0.25, 0.5 and 1 s of the clip
    };
    const Case cases[] = {
        {"scaled, time scale 1", AnimatorUpdateMode::Normal, 1, 1, {1, 2, 4, 8}},
        {"scaled, time scale 0.5", AnimatorUpdateMode::Normal, 0.5f, 1, {1, 4, 8, 16}},
        {"unscaled, time scale 0.5", AnimatorUpdateMode::UnscaledTime, 0.5f, 1, {1, 2, 4, 8}},
        {"scaled, paused", AnimatorUpdateMode::Normal, 0, 1, {1}},
        {"unscaled, paused", AnimatorUpdateMode::UnscaledTime, 0, 1, {1, 2, 4, 8}},
        {"double speed", AnimatorUpdateMode::Normal, 1, 2, {1, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        Rig rig;
        // A first state without a clip makes Spawn depend on Play and not on being the default.
        rig.State("Idle", nullptr);
        rig.State("Spawn", Clip("Spawn", 1, {0, 0.25f, 0.5f, 1}));
        rig.animator->updateMode = c.mode;
        rig.animator->speed = c.speed;
        Time::SetTimeScale(c.timeScale);
        rig.animator->Play("Spawn");
        // Forty frames are far more than the slowest case needs (16), so a mark that fired twice
        // would show up. The state stays Spawn after its clip ends because it has no transition.
        app.RunFrames(40, kFrame);
        std::vector<Recorder::Mark> expected;
        for (size_t i = 0; i < c.frames.size(); ++i) expected.push_back({c.frames[i], static_cast<int>(i)});
        EXPECT_EQ(rig.recorder->marks, expected);
        EXPECT_EQ(rig.Current(), "Spawn");
    }
}

TEST(Animator, LoopingClipFiresItsEventsOnEveryLoop) {
    App app;
    Rig rig;
    rig.State("Spin", Clip("Spin", 0.5f, {0, 0.25f}, true));
    app.RunFrames(16, kFrame);  // two seconds: four loops
    // After the first loop, the event at 0 comes with the frame that reaches the wrap.
    const std::vector<Recorder::Mark> expected = {{1, 0},  {2, 1},  {4, 0},  {6, 1}, {8, 0},
                                                  {10, 1}, {12, 0}, {14, 1}, {16, 0}};
    EXPECT_EQ(rig.recorder->marks, expected);
    auto info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.loop);
    // Normalized time keeps counting across loops instead of wrapping: 2 s over a 0.5 s clip gives
    // 4.
    EXPECT_FLOAT_EQ(info.normalizedTime, 4);
}

TEST(Animator, EventsCallTheNamedOperationOnEveryComponentThatHasIt) {
    // Registers its handlers by name in the constructor. Derived runs this constructor first and
    // then adds its own, which sets up the case of one name being registered twice on the same
    // object.
    struct Base : Component, AnimationEventReceiver {
        Base() {
            AddAnimationEvent("Hit", &Base::Hit);
            AddAnimationEvent("Say", &Base::Say);
        }
        void Hit() { calls.push_back("base hit"); }
        void Say(const std::string& text) { calls.push_back("say " + text); }
        std::vector<std::string> calls;
    };
    struct Derived : Base {
        Derived() {
            // The later registration under "Hit" replaces the one from Base, so a Derived records
            // only "derived hit" and not both. "Say" is not registered again and still reaches the
            // inherited handler.
            AddAnimationEvent("Hit", &Derived::HitHarder);
            AddAnimationEvent("Scale", &Derived::Scale);
            AddAnimationEvent("Whole", &Derived::Whole);
        }
        void HitHarder() { calls.push_back("derived hit"); }
        void Scale(float f) { calls.push_back("scale " + std::to_string(f)); }
        // A handler that takes the whole event can read the function name and parameters together,
        // where the others receive a single value or nothing.
        void Whole(const AnimationEvent& e) {
            calls.push_back("whole " + e.functionName + " " + std::to_string(e.intParameter));
        }
    };
    App app;
    engine::testing::LogCapture logs;
    GameObject* go = GameObject::Create("fx");
    auto* animator = go->AddComponent<Animator>();
    auto* base = go->AddComponent<Base>();
    auto* derived = go->AddComponent<Derived>();
    derived->SetEnabled(false);  // a disabled component still hears its events
    GameObject* child = GameObject::Create("child", go);
    auto* other = child->AddComponent<Base>();

    auto clip = std::make_shared<AnimationClip>("Fx", 1.0f);
    // The setParam callable fills in just the parameter an event needs and leaves the rest at
    // their defaults.
    auto add = [&](float t, std::string fn, auto setParam) {
        AnimationEvent e;
        e.time = t;
        e.functionName = std::move(fn);
        setParam(e);
        clip->AddEvent(e);
    };
    // Added first but due at 0.5 s, so this checks that the clip orders events by time. Events
    // with equal times keep the order they were added, which is why "Hit" comes before "Say" at
    // 0.25 and "Say", "Scale", "Whole" follow in turn at 0.5.
    add(0.5f, "Say", [](AnimationEvent& e) { e.stringParameter = "late"; });
    add(0.25f, "Hit", [](AnimationEvent&) {});
    add(0.25f, "Say", [](AnimationEvent& e) { e.stringParameter = "early"; });
    add(0.5f, "Scale", [](AnimationEvent& e) { e.floatParameter = 1.5f; });
    add(0.5f, "Whole", [](AnimationEvent& e) { e.intParameter = 7; });
    add(0.75f, "Nobody", [](AnimationEvent&) {});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Fx", clip);
    animator->runtimeAnimatorController = controller;

    app.RunFrames(8, kFrame);
    EXPECT_EQ(base->calls, (std::vector<std::string>{"base hit", "say early", "say late"}));
    EXPECT_EQ(derived->calls, (std::vector<std::string>{"derived hit", "say early", "say late",
                                                        "scale 1.500000", "whole Whole 7"}));
    EXPECT_TRUE(other->calls.empty()) << "events reach the animated object only, not its children";
    // Only "Nobody" is reported. Base has no "Scale" or "Whole", but one component handling an
    // event is enough to keep it from being logged.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("'Nobody'"), std::string::npos);
    EXPECT_NE(logs.lines[0].find("no receiver"), std::string::npos);
}

TEST(Animator, BehavioursHearEntersAndExitsAroundPlayAndTransitions) {
    App app;
    Rig rig;
    rig.State("Idle", Clip("Idle", 1, {}, true));
    AnimatorState& intro = rig.State("Intro", Clip("Intro", 0.375f));
    // Go to Loop once Intro has played through, at normalized time 1, with no further conditions.
    intro.transitions.push_back({"Loop", true, 1, {}});
    rig.State("Loop", Clip("Loop", 1, {0.125f}, true));

    app.RunFrame(kFrame);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"enter Idle @1 L0"}));
    rig.animator->Play("Intro");
    EXPECT_EQ(rig.Current(), "Idle") << "Play takes effect at the next update";
    app.RunFrames(3, 0.25);  // frame 2 enters Intro; frame 3 passes its end with 0.125 s to spare
    EXPECT_EQ(rig.log, (std::vector<std::string>{"enter Idle @1 L0", "exit Idle @2", "enter Intro @2 L0",
                                                 "exit Intro @3", "enter Loop @3 L0"}));
    // The time left over after Intro's end carries into Loop, so its event at 0.125 fires at once.
    ASSERT_FALSE(rig.recorder->marks.empty());
    EXPECT_EQ(rig.recorder->marks.front(), (Recorder::Mark{3, 0}));
    EXPECT_EQ(rig.Current(), "Loop");
    // Loop got 0.125 s of frame 3 and all 0.25 s of frame 4, which makes 0.375 of its 1 s clip.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

TEST(Animator, BoolsDriveTransitions) {
    App app;
    Rig rig;
    rig.controller->AddParameter("open");
    AnimatorState& closed = rig.State("Closed", Clip("Closed", 1, {}, true));
    // With no exit time, the condition alone decides, so the change happens in the first update
    // after "open" becomes true. That same update also advances Opening by a frame, which the
    // timing below relies on.
    closed.transitions.push_back({"Opening", false, 0, {{AnimatorConditionMode::If, "open"}}});
    AnimatorState& opening = rig.State("Opening", Clip("Opening", 1, {}, true));
    // Leaves only at the half-way point of a loop, and only while "open" is false.
    opening.transitions.push_back({"Closed", true, 0.5f, {{AnimatorConditionMode::IfNot, "open"}}});

    app.RunFrames(2, kFrame);
    EXPECT_EQ(rig.Current(), "Closed");
    rig.animator->SetBool("open", true);
    EXPECT_TRUE(rig.animator->GetBool("open"));
    app.RunFrame(kFrame);
    EXPECT_EQ(rig.Current(), "Opening");
    app.RunFrames(2, kFrame);  // 0.375 s into Opening
    rig.animator->SetBool("open", false);
    app.RunFrame(kFrame);  // reaches 0.5: leaves
    EXPECT_EQ(rig.Current(), "Closed");

    engine::testing::LogCapture logs;
    // Setting an unknown parameter is logged and stores nothing, so reading it gives false; the
    // two calls together log one line.
    rig.animator->SetBool("missing", true);
    EXPECT_FALSE(rig.animator->GetBool("missing"));
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST(Animator, PlayRestartsOnlyWhenAskedAndIgnoresUnknownStates) {
    App app;
    Rig rig;
    rig.State("Idle", nullptr);
    rig.State("Run", Clip("Run", 1, {0}));
    EXPECT_EQ(rig.Current(), "Idle") << "before the first update: the default state";
    rig.animator->Play("Run");
    app.RunFrames(2, kFrame);
    rig.animator->Play("Run");  // already running: continues
    app.RunFrame(kFrame);
    // Three frames at 0.125 s: the second Play neither reset the time nor fired the event at 0
    // again.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
    EXPECT_EQ(rig.recorder->marks.size(), 1u);
    // The arguments are the layer and the normalized start time. Passing a time makes it a real
    // restart: the state is entered again on frame 4, its event at 0 fires a second time, and the
    // frame then brings it to 0.125.
    rig.animator->Play("Run", 0, 0);  // an explicit time restarts it
    app.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    EXPECT_EQ(rig.recorder->marks.size(), 2u);
    EXPECT_EQ(rig.log.back(), "enter Run @4 L0");

    engine::testing::LogCapture logs;
    // Three requests are refused with one log line each: an empty name, an unknown state, and a
    // Play while the animator is disabled. The last is not saved up for later; Idle is current
    // afterwards because it is the default.
    rig.animator->Play("");
    rig.animator->Play("Nowhere");
    rig.animator->SetEnabled(false);
    rig.animator->Play("Idle");
    rig.animator->SetEnabled(true);
    app.RunFrame(kFrame);
    EXPECT_EQ(logs.lines.size(), 3u);
    EXPECT_EQ(rig.Current(), "Idle") << "re-enabled without kept state: back to the default state";
    EXPECT_TRUE(rig.animator->HasState(0, "Run"));
    EXPECT_FALSE(rig.animator->HasState(0, "Nowhere"));
}

// Run plays for three frames, to 0.375, before the stop. If state is kept, the frame after the
// return takes it to 0.5 and the flag is still true. If it is dropped, Idle starts afresh and
// reaches 0.125 with the flag back to false. Disabling the component and deactivating its object
// must give the same result.
TEST(Animator, KeepStateOnDisableDecidesWhatAReturnFindsBoth) {
    struct Case {
        const char* name;
        bool keep;
        bool viaObject;  // deactivate the object instead of disabling the component
        const char* state;
        float normalizedTime;
        bool flag;
    };
    const Case cases[] = {
        {"component, state dropped", false, false, "Idle", 0.125f, false},
        {"object, state dropped", false, true, "Idle", 0.125f, false},
        {"component, state kept", true, false, "Run", 0.5f, true},
        {"object, state kept", true, true, "Run", 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        Rig rig;
        rig.controller->AddParameter("flag");
        rig.State("Idle", Clip("Idle", 1, {}, true));
        rig.State("Run", Clip("Run", 1, {0}));
        rig.animator->keepAnimatorStateOnDisable = c.keep;
        rig.animator->Play("Run");
        rig.animator->SetBool("flag", true);
        app.RunFrames(3, kFrame);
        auto off = [&](bool on) { c.viaObject ? rig.go->SetActive(on) : rig.animator->SetEnabled(on); };
        off(false);
        app.RunFrames(4, kFrame);  // no time passes for a stopped animator
        off(true);
        app.RunFrame(kFrame);
        auto info = rig.animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(info.name, c.state);
        EXPECT_FLOAT_EQ(info.normalizedTime, c.normalizedTime);
        EXPECT_EQ(rig.animator->GetBool("flag"), c.flag);
        // Holds in the dropped cases too, because those return to Idle, which has no events.
        EXPECT_EQ(rig.recorder->marks.size(), 1u) << "a kept state is not entered again";
    }
}

// Each part swaps in a new onMark hook that interferes from inside an event. Clip time carries
// over between parts: Fx is at 0.125 after the first frame and at 0.25 when the hook disables the
// animator.
TEST(Animator, CallbacksThatStopTheAnimatorEndItsUpdate) {
    App app;
    Rig rig;
    rig.State("Idle", nullptr);
    rig.State("Fx", Clip("Fx", 1, {0.25f, 0.25f, 0.5f}));
    rig.State("After", Clip("After", 1, {}));
    rig.animator->Play("Fx");
    app.RunFrame(kFrame);
    // The first of two events at the same time disables the animator: the second never fires.
    rig.recorder->onMark = [&](int id) {
        if (id == 0) rig.animator->SetEnabled(false);
    };
    // Without this, enabling the animator again would start it in Idle and the event at 0.5 would
    // never be reached.
    rig.animator->keepAnimatorStateOnDisable = true;
    app.RunFrame(kFrame);
    EXPECT_EQ(rig.recorder->marks.size(), 1u);
    EXPECT_FALSE(rig.animator->enabled());

    // An event that plays another state: the rest of the window is skipped, the state changes next
    // frame.
    rig.recorder->onMark = [&](int) { rig.animator->Play("After"); };
    rig.animator->SetEnabled(true);
    app.RunFrames(2, kFrame);
    ASSERT_EQ(rig.recorder->marks.size(), 2u);
    // Id 1 is skipped for good: playback resumes past 0.25 and reaches 0.5 two frames later, so
    // the next mark is id 2.
    EXPECT_EQ(rig.recorder->marks[1].id, 2);
    EXPECT_EQ(rig.Current(), "Fx");
    app.RunFrame(kFrame);
    EXPECT_EQ(rig.Current(), "After");

    // Destroying the object from an event is safe; the animator simply stops.
    rig.recorder->onMark = [&](int) { DestroyImmediate(rig.go); };
    // The explicit time starts Fx from its beginning, so 0.25 is reached on the second of these
    // frames and the third runs with the object gone. After that rig.go, animator and recorder
    // must not be used, hence the check by name.
    rig.animator->Play("Fx", 0, 0);
    app.RunFrames(3, kFrame);
    EXPECT_EQ(app.Find("animated"), nullptr);
}

// Both copies share one controller, yet each keeps its own playback: the second, made after two
// frames, fires the same events on frames 3 and 4.
TEST(Animator, AnAnimatorFromATemplateStartsInItsDefaultStateOnTheFirstFrame) {
    App app;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Pop", Clip("Pop", 0.25f, {0, 0.25f}));
    controller->defaultState = "Pop";
    ObjectTemplate popup{"popup", [controller](GameObject& root) {
                             root.AddComponent<Animator>()->runtimeAnimatorController = controller;
                             root.AddComponent<Recorder>();
                         }};
    GameObject* first = Instantiate(popup);
    app.RunFrames(2, kFrame);
    GameObject* second = Instantiate(popup);
    app.RunFrames(2, kFrame);
    EXPECT_EQ(first->GetComponent<Recorder>()->marks, (std::vector<Recorder::Mark>{{1, 0}, {2, 1}}));
    EXPECT_EQ(second->GetComponent<Recorder>()->marks, (std::vector<Recorder::Mark>{{3, 0}, {4, 1}}));
}

// Clips come back in order of first use, with a shared clip listed once and a state without a clip
// skipped. Four states therefore give two clips. No App is needed, since nothing is played.
TEST(Animator, ControllerListsItsClipsOnceForLookUpsByName) {
    auto spawn = Clip("FxSpawn", 0.75f, {0.5f});
    AnimatorController controller;
    controller.AddState("A", spawn);
    controller.AddState("B", nullptr);
    controller.AddState("C", Clip("Idle", 1));
    controller.AddState("D", spawn);
    auto clips = controller.animationClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name, "FxSpawn");
    EXPECT_EQ(clips[0]->events().front().time, 0.5f);
    EXPECT_EQ(clips[1]->name, "Idle");
}

}  // namespace
