#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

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
    App app;
};

TEST_F(LifecycleTest, OrderWithinOneFrameAndAcrossDestroy) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Tracer>("a");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    app.RunFrame(0.016);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    g_trace.clear();
    Destroy(go);
    EXPECT_TRUE(g_trace.empty()) << "Destroy is deferred to the end of the frame";
    app.RunFrame(0.016);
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
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InstantiateKeepsTemplateActiveStateAndWakesAfterBuild) {
    ObjectTemplate active{"t", [](GameObject& root) {
                              root.AddComponent<Tracer>("x");
                              root.AddComponent<Tracer>("y");
                              g_trace.push_back("built");
                          }};
    ObjectTemplate inactive{"u", [](GameObject& root) {
                                root.AddComponent<Tracer>("z");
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
    app.RunFrame(0.016);
    root->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, StartWaitsUntilComponentIsEnabled) {
    auto* go = GameObject::Create("a");
    auto* t = go->AddComponent<Tracer>("a");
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
    auto* keeper = GameObject::Create("keep");
    keeper->AddComponent<Tracer>("k");
    DontDestroyOnLoad(keeper);
    app.RunFrame(0.016);
    g_trace.clear();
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
    EXPECT_EQ(g_trace, (std::vector<std::string>{"r.Start", "k.Update", "r.Update", "k.LateUpdate", "r.LateUpdate"}));
}

TEST(FixedStep, CountPerFrameOnVirtualClock) {
    App app;
    struct Case {
        double dt;
        int steps;
    };
    // fixed delta 0.02: the remainder carries into the next frame
    const Case cases[] = {{0.01, 0}, {0.01, 1}, {0.05, 2}, {0.03, 2}, {1.0, 16}};
    for (auto& c : cases) {
        app.RunFrame(c.dt);
        EXPECT_EQ(app.LastFixedStepCount(), c.steps) << "dt " << c.dt;
    }
    Time::SetTimeScale(0.0f);
    app.RunFrame(0.5);
    EXPECT_EQ(app.LastFixedStepCount(), 0);
}

}  // namespace
