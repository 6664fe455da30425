/*
 * Checks the order in which the engine calls a component's hooks, and the moments at which objects
 * die and handles to them go empty. Tracer components append to one global trace while the tests
 * drive an App frame by frame, and the trace is compared whole, so a missing, extra or misplaced
 * call fails the test. Refused scene loads and refused reparenting are checked through return
 * values, events and captured log lines instead. The last test counts fixed steps for frame times
 * it picks itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "tests/engine/data/log_capture.h"

using namespace engine;

namespace {

// Global because hooks and build lambdas have no other way to reach the test that runs them. It
// outlives a single test, so the fixture clears it first, and tests clear it again where only
// later calls matter.
std::vector<std::string> g_trace;

// Each hook writes the id and its own name, so an entry such as "a.Start" shows who was called as
// well as when. The hooks are protected, so a test body cannot call them itself and has to make
// the engine do it.
class Tracer : public Component {
public:
    explicit Tracer(std::string id) : id_(std::move(id)) {}
    std::string id_;

protected:
    void Awake() override { g_trace.push_back(id_ + ".Awake"); }
    void OnEnable() override { g_trace.push_back(id_ + ".OnEnable"); }
    void Start() override { g_trace.push_back(id_ + ".Start"); }
    void Update() override { g_trace.push_back(id_ + ".Update"); }
    void LateUpdate() override { g_trace.push_back(id_ + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(id_ + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    // Create and Instantiate are not handed this App, yet its RunFrame, Find and Roots see the
    // objects they make. Each test gets a fresh one with its fixture.
    App app;
};

TEST_F(LifecycleTest, OrderWithinOneFrameAndAcrossDestroy) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Tracer>("a");
    // Waking happens inside AddComponent when the object is active, before any frame has run.
    // Start waits for the next frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    app.RunFrame(0.016);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    g_trace.clear();
    Destroy(go);
    EXPECT_TRUE(g_trace.empty()) << "Destroy is deferred to the end of the frame";
    app.RunFrame(0.016);
    // The doomed object still gets the Update and LateUpdate of the frame that destroys it. Its
    // teardown comes after both.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, HandleReadsEmptyAfterDestruction) {
    auto* go = GameObject::Create("a");
    Ref<Tracer> ref = go->AddComponent<Tracer>("a");
    Ref<GameObject> goRef = go;
    Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    app.RunFrame(0.016);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateRunsAtOnceAndHandlesGoEmpty) {
    auto* go = GameObject::Create("a");
    Ref<Tracer> ref = go->AddComponent<Tracer>("a");
    auto* child = GameObject::Create("child", go);
    child->AddComponent<Tracer>("c");
    g_trace.clear();
    DestroyImmediate(go);
    // Disabling goes through the whole tree before the first OnDestroy, parent before child in
    // both passes. Code in an OnDestroy can therefore count on the rest of the tree being disabled
    // already.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InstantiateKeepsTemplateActiveStateAndWakesAfterBuild) {
    ObjectTemplate active{"t", [](GameObject& root) {
                              root.AddComponent<Tracer>("x");
                              root.AddComponent<Tracer>("y");
                              // Pushed last in the build function, yet first in the expected
                              // trace: components added here do not wake until the function has
                              // returned. After that x gets both of its calls before y gets its
                              // first.
                              g_trace.push_back("built");
                          }};
    ObjectTemplate inactive{"u", [](GameObject& root) {
                                root.AddComponent<Tracer>("z");
                                // Switched off while still being built, so z has not woken by the
                                // time Instantiate returns. Its Awake comes with the first
                                // SetActive(true).
                                root.SetActive(false);
                            }};
    auto* a = Instantiate(active);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"built", "x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable"}));
    g_trace.clear();
    auto* b = Instantiate(inactive);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(g_trace.empty()) << "an inactive copy does not wake";
    b->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"z.Awake", "z.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTreeAndReactivationEnables) {
    auto* root = GameObject::Create("r");
    auto* child = GameObject::Create("c", root);
    child->AddComponent<Tracer>("c");
    app.RunFrame(0.016);
    g_trace.clear();
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // This frame must leave no entry: a component under an inactive parent gets no Update or
    // LateUpdate. Reactivation then brings OnEnable alone, since Awake and Start were already
    // spent on the first frame.
    app.RunFrame(0.016);
    root->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, StartWaitsUntilComponentIsEnabled) {
    auto* go = GameObject::Create("a");
    auto* t = go->AddComponent<Tracer>("a");
    // Awake and OnEnable ran in AddComponent, so this is a real disable after waking. The frame
    // that follows would normally call Start, but it is held back until the first frame in which
    // the component is enabled.
    t->SetEnabled(false);
    app.RunFrame(0.016);
    g_trace.clear();
    t->SetEnabled(true);
    app.RunFrame(0.016);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadWakesAllThenRaisesEventThenStartsBeforeUpdate) {
    app.RegisterScene("one", [] {
        GameObject::Create("p")->AddComponent<Tracer>("p");
        GameObject::Create("q")->AddComponent<Tracer>("q");
    });
    app.RegisterScene("two", [] { GameObject::Create("r")->AddComponent<Tracer>("r"); });
    app.sceneLoaded.Add([](const std::string& name) { g_trace.push_back("loaded:" + name); });
    app.LoadSceneNow("one");
    // Made after the load, so k stands behind p and q in the update order of the next frame.
    auto* keeper = GameObject::Create("keep");
    keeper->AddComponent<Tracer>("k");
    DontDestroyOnLoad(keeper);
    app.RunFrame(0.016);
    g_trace.clear();
    // Only queues the load. Scene "one" gets one more complete frame, then p and q go, each with
    // OnDisable directly followed by OnDestroy, and after that r wakes and the event is raised.
    // The keeper shows up in none of the teardown.
    app.LoadScene("two");
    EXPECT_EQ(app.ActiveSceneName(), "one") << "the load waits for the end of the frame";
    app.RunFrame(0.016);
    EXPECT_EQ(app.ActiveSceneName(), "two");
    std::vector<std::string> expected = {"p.Update", "q.Update", "k.Update", "p.LateUpdate", "q.LateUpdate",
                                         "k.LateUpdate", "p.OnDisable", "p.OnDestroy", "q.OnDisable",
                                         "q.OnDestroy", "r.Awake", "r.OnEnable", "loaded:two"};
    EXPECT_EQ(g_trace, expected);
    g_trace.clear();
    app.RunFrame(0.016);
    // r.Start comes ahead of k.Update although k is the older object, so the pending Start is
    // served before the updates begin. The survivor k precedes r in both update passes.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"r.Start", "k.Update", "r.Update", "k.LateUpdate", "r.LateUpdate"}));
}

// A scene that cannot be loaded is refused when it is asked for: the scene in place stays, with its
// objects, and an earlier pending load still happens.
TEST_F(LifecycleTest, ALoadOfAnUnregisteredSceneIsRefusedAndTheSceneStays) {
    app.RegisterScene("one", [] { GameObject::Create("p")->AddComponent<Tracer>("p"); });
    app.RegisterScene("two", [] {});
    std::vector<std::string> failed;
    app.sceneLoadFailed.Add([&](const std::string& name) { failed.push_back(name); });
    engine::testing::LogCapture log;
    EXPECT_TRUE(app.LoadSceneNow("one"));
    EXPECT_FALSE(app.LoadSceneNow("nowhere"));
    // The static call ends up at the same App: its refusal raises app.sceneLoadFailed too, which
    // is why the list holds "nowhere" twice.
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    EXPECT_EQ(failed, (std::vector<std::string>{"nowhere", "nowhere"}));
    EXPECT_NE(log.Joined().find("Scene not registered: nowhere"), std::string::npos);
    app.RunFrame(0.016);
    EXPECT_EQ(app.ActiveSceneName(), "one");
    EXPECT_NE(app.Find("p"), nullptr) << "its objects are kept";
    EXPECT_TRUE(SceneManager::LoadScene("two"));
    // Must not overwrite or cancel the load of "two" queued on the line before.
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    app.RunFrame(0.016);
    EXPECT_EQ(app.ActiveSceneName(), "two") << "the refusal leaves the pending load alone";
}

// Instantiates a copy with a Tracer from its Awake or its OnEnable, and traces where it is.
class Spawner : public Component {
public:
    Spawner(std::string id, bool inOnEnable) : id_(std::move(id)), inOnEnable_(inOnEnable) {}

protected:
    // Exactly one of the two hooks spawns, chosen by the flag, while both are traced.
    void Awake() override { Step("Awake", !inOnEnable_); }
    void OnEnable() override { Step("OnEnable", inOnEnable_); }

private:
    // The two entries bracket the spawn, so whatever wakes inside the nested Instantiate lands
    // between them. An entry of the outer batch in that gap would mean the batches had mixed.
    void Step(const std::string& what, bool spawn) {
        g_trace.push_back(id_ + "." + what);
        if (spawn) {
            std::string copy = id_ + "copy";
            // The name is captured by value, so the build function does not depend on the local
            // string.
            Instantiate({copy, [copy](GameObject& root) { root.AddComponent<Tracer>(copy); }});
        }
        g_trace.push_back(id_ + "." + what + " returns");
    }
    std::string id_;
    bool inOnEnable_;
};

TEST_F(LifecycleTest, InstantiateWhileABatchWakesKeepsEachBatchApart) {
    for (bool inOnEnable : {false, true}) {
        SCOPED_TRACE(inOnEnable ? "in OnEnable" : "in Awake");
        g_trace.clear();
        const std::string where = inOnEnable ? "OnEnable" : "Awake";
        // Six spawners each start a nested batch while the outer one is still being worked
        // through, so the outer batch has to keep its place across all six.
        Instantiate({"six", [inOnEnable](GameObject& root) {
                         for (int i = 0; i < 6; ++i) {
                             auto* holder = GameObject::Create("s" + std::to_string(i), &root);
                             holder->AddComponent<Spawner>("s" + std::to_string(i), inOnEnable);
                         }
                         root.AddComponent<Tracer>("last");
                     }});
        std::vector<std::string> expected;
        for (int i = 0; i < 6; ++i) {
            std::string s = "s" + std::to_string(i);
            // The copy wakes within the call that made it; nothing else of the outer batch does.
            std::vector<std::string> spawn = {s + "." + where, s + "copy.Awake", s + "copy.OnEnable",
                                              s + "." + where + " returns"};
            std::vector<std::string> other = {s + "." + (inOnEnable ? "Awake" : "OnEnable"),
                                              s + "." + (inOnEnable ? "Awake" : "OnEnable") + " returns"};
            // The Awake group comes first in either case. With the spawn in Awake, s0 gives
            // s0.Awake, s0copy.Awake, s0copy.OnEnable, s0.Awake returns, s0.OnEnable, s0.OnEnable
            // returns. With it in OnEnable, the copy's two entries move into the second group.
            auto& first = inOnEnable ? other : spawn;
            auto& second = inOnEnable ? spawn : other;
            expected.insert(expected.end(), first.begin(), first.end());
            expected.insert(expected.end(), second.begin(), second.end());
        }
        // The root's own Tracer wakes after those of its children because it was added after them:
        // the order follows the adding, not the depth in the tree.
        expected.insert(expected.end(), {"last.Awake", "last.OnEnable"});
        EXPECT_EQ(g_trace, expected);
        g_trace.clear();
        Instantiate({"later", [](GameObject& root) { root.AddComponent<Tracer>("later"); }});
        EXPECT_EQ(g_trace, (std::vector<std::string>{"later.Awake", "later.OnEnable"}))
            << "nothing of an earlier batch is left to wake again";
    }
}

class DestroyReporter : public Component {
public:
    // Not owned, and it must be set before the component is destroyed, since OnDestroy writes
    // through it without a check.
    std::vector<std::string>* seen = nullptr;

protected:
    void OnDestroy() override {
        // Both handles are made inside the hook, so they test whether a component and its object
        // still count as live during their own teardown.
        Ref<DestroyReporter> self = this;
        Ref<GameObject> holder = gameObject();
        seen->push_back(std::string(self ? "self" : "no self") + "," + (holder ? "object" : "no object"));
    }
};

TEST_F(LifecycleTest, HandlesReadLiveInsideOnDestroyAndEmptyAfter) {
    for (bool immediate : {false, true}) {
        std::vector<std::string> seen;
        auto* go = GameObject::Create("a");
        auto* child = GameObject::Create("child", go);
        Ref<DestroyReporter> onRoot = go->AddComponent<DestroyReporter>();
        Ref<DestroyReporter> onChild = child->AddComponent<DestroyReporter>();
        onRoot->seen = onChild->seen = &seen;
        if (immediate) {
            DestroyImmediate(go);
        } else {
            Destroy(go);
            app.RunFrame(0.016);
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"self,object", "self,object"})) << immediate;
        EXPECT_FALSE(onRoot);
        EXPECT_FALSE(onChild);
    }
    std::vector<std::string> seen;
    auto* go = GameObject::Create("b");
    Ref<DestroyReporter> lone = go->AddComponent<DestroyReporter>();
    lone->seen = &seen;
    // Passes the component rather than its object, the third way into OnDestroy after the deferred
    // and the immediate removal of a whole tree.
    DestroyImmediate(lone.Get());
    EXPECT_EQ(seen, std::vector<std::string>{"self,object"});
    EXPECT_FALSE(lone);
}

TEST_F(LifecycleTest, SetParentToOwnDescendantIsRefused) {
    engine::testing::LogCapture log;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a);
    auto* c = GameObject::Create("c", b);
    // Grandchild, child and the object itself: each would close a loop in the hierarchy. Every
    // attempt must leave the parent null and log exactly one line, hence the clearing per round.
    for (GameObject* target : {c, b, a}) {
        log.lines.clear();
        a->SetParent(target);
        EXPECT_EQ(a->parent(), nullptr) << target->name;
        EXPECT_EQ(log.lines.size(), 1u) << target->name << log.Joined();
    }
    EXPECT_EQ(c->root(), a);
    ASSERT_EQ(a->children().size(), 1u);
    EXPECT_EQ(a->children()[0].get(), b);
    EXPECT_EQ(app.Roots().size(), 1u);
    b->SetParent(nullptr);  // moving the other way is fine
    c->SetParent(a);
    EXPECT_EQ(c->parent(), a);
    EXPECT_EQ(b->children().size(), 0u);
}

// Removes its own object from within OnDisable, so the parent's child list shrinks while the
// parent is still walking it.
class SelfDestroyOnDisable : public Tracer {
public:
    using Tracer::Tracer;

protected:
    void OnDisable() override {
        Tracer::OnDisable();
        DestroyImmediate(gameObject());
    }
};

TEST_F(LifecycleTest, DeactivationReachesEverySiblingWhenOneDestroysItself) {
    auto* root = GameObject::Create("r");
    GameObject::Create("x", root)->AddComponent<SelfDestroyOnDisable>("x");
    GameObject::Create("y", root)->AddComponent<Tracer>("y");
    GameObject::Create("z", root)->AddComponent<Tracer>("z");
    app.RunFrame(0.016);
    g_trace.clear();
    root->SetActive(false);
    // x is disabled once, not a second time by its own destruction, and y and z are still reached
    // after x has left the list.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"x.OnDisable", "x.OnDestroy", "y.OnDisable", "z.OnDisable"}));
    g_trace.clear();
    app.RunFrame(0.016);
    // The message is evaluated only when the check fails, and then the trace has a first entry for
    // front() to read.
    EXPECT_TRUE(g_trace.empty()) << g_trace.front();
    EXPECT_EQ(root->children().size(), 2u);
}

TEST(FixedStep, CountPerFrameOnVirtualClock) {
    App app;
    struct Case {
        double dt;
        int steps;
    };
    // fixed delta 0.02: the remainder carries into the next frame
    const Case cases[] = {{0.01, 0}, {0.01, 1}, {0.05, 2}, {0.03, 2}, {1.0, 16}};
    // The cases share one App, so their order matters. After two frames of 0.01 one step has run
    // and nothing is left; 0.05 gives two and leaves 0.01; 0.03 brings that to 0.04, again two. A
    // frame of 1.0 would hold fifty steps, but 16 are run.
    for (auto& c : cases) {
        app.RunFrame(c.dt);
        EXPECT_EQ(app.LastFixedStepCount(), c.steps) << "dt " << c.dt;
    }
    // With time stopped, even half a second of frame time earns no fixed step.
    Time::SetTimeScale(0.0f);
    app.RunFrame(0.5);
    EXPECT_EQ(app.LastFixedStepCount(), 0);
}

}  // namespace
