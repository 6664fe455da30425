/*
 * Checks the lifetime of singleton components: which one becomes the instance, what happens to a
 * second one, and when the instance counts as gone. Small components record their callbacks in
 * static lists, and the tests drive an App through scene loads and frames before comparing those
 * lists. The lists outlive a test, so they are cleared before use. The last test follows the start
 * scene from its templates to the game menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "game/core/singleton.h"
#include "game/core/start_scene.h"
#include "game/ui/ui_manager.h"

using namespace engine;

namespace {

std::vector<std::string> g_order;

class SceneBound : public Singleton<SceneBound> {
protected:
    void Awake() override {
        // The base call registers this object as the instance, so an override that left it out
        // would leave Instance() empty.
        Singleton::Awake();
        g_order.push_back("SceneBound");
    }
};

// Each N makes a separate class with an instance of its own, so Ordered<1> and Ordered<2> do not
// count as duplicates of each other.
template <int N>
class Ordered : public Singleton<Ordered<N>> {
protected:
    void Awake() override {
        // The base depends on N, so its name has to be spelled with its arguments here; in
        // SceneBound the short form is enough.
        Singleton<Ordered<N>>::Awake();
        // Ordered<1> sees itself because the base Awake has already run. Ordered<2> adds the
        // suffix only if Ordered<1> was made before it and is still alive.
        g_order.push_back("Ordered" + std::to_string(N) + (Ordered<1>::Instance() ? " sees 1" : ""));
    }
};

// A manager that lives as long as the app, tracing what reaches it.
class Lasting : public Singleton<Lasting> {
public:
    static inline std::vector<std::string> trace;

protected:
    void Awake() override {
        // This takes the place of the plain base Awake: it registers the instance and also keeps
        // its object across scene loads.
        AwakePersistent();
        trace.push_back(IsInstance() ? "awake" : "duplicate awake");
    }
    void Start() override { trace.push_back(IsInstance() ? "start" : "duplicate start"); }
    void OnDestroy() override {
        // Both conditions are recorded because the instance must still be registered and findable
        // while its own OnDestroy runs. For a duplicate, Instance() gives the first manager, hence
        // "unreachable".
        trace.push_back(std::string("destroy ") + (IsInstance() ? "instance" : "not instance") +
                        (Instance() == this ? ", reachable" : ", unreachable"));
    }
};

// Makes a Lasting duplicate from its Start, as the start scene makes its managers.
class MakesLastingInStart : public engine::Component {
protected:
    void Start() override {
        Instantiate({"late", [](GameObject& r) { r.AddComponent<Lasting>(); }});
    }
};

TEST(Singleton, DuplicatePersistentManagerNeitherKeepsItsSceneNorStarts) {
    App app;
    Lasting::trace.clear();
    app.RegisterScene("level", [] {
        auto* root = GameObject::Create("level root");
        // The duplicate sits on a child, so if it were wrongly made persistent, that would show as
        // the level root outliving the change of scene.
        GameObject::Create("holder", root)->AddComponent<Lasting>();
        root->AddComponent<MakesLastingInStart>();
    });
    app.RegisterScene("next", [] {});
    // This one is made before the level loads, so it is the instance and the one in the level is
    // the duplicate.
    auto* first = GameObject::Create("first")->AddComponent<Lasting>();
    app.LoadSceneNow("level");
    app.RunFrames(3);
    EXPECT_EQ(Lasting::Instance(), first);
    EXPECT_EQ(app.Find("late"), nullptr);
    app.LoadScene("next");
    app.RunFrame(0.016);
    EXPECT_EQ(app.Find("level root"), nullptr) << "a duplicate does not make its scene persistent";
    EXPECT_NE(app.Find("first"), nullptr);
    // The first manager and the level's copy wake before any frame runs. In the frames that follow
    // the first one starts, "late" is created and wakes as a second duplicate, and both duplicates
    // are destroyed. Neither has a "duplicate start", and the first has no destroy entry because
    // it survives the scene change.
    EXPECT_EQ(Lasting::trace, (std::vector<std::string>{"awake", "duplicate awake", "start", "duplicate awake",
                                                        "destroy not instance, unreachable",
                                                        "destroy not instance, unreachable"}));
}

TEST(Singleton, InstanceIsReachableInsideItsOwnOnDestroy) {
    App app;
    Lasting::trace.clear();
    auto* manager = GameObject::Create("m")->AddComponent<Lasting>();
    app.RunFrame(0.016);
    Destroy(manager->gameObject());
    // Destroy takes effect in this frame, so OnDestroy has run by the time the trace is compared.
    app.RunFrame(0.016);
    EXPECT_EQ(Lasting::trace, (std::vector<std::string>{"awake", "start", "destroy instance, reachable"}));
    EXPECT_EQ(Lasting::Instance(), nullptr) << "and absent once it is gone";
}

TEST(Singleton, SecondCarrierDestroysItselfAndFirstKeepsItsState) {
    App app;
    app.RegisterScene("menu", [] { GameObject::Create("ui2")->AddComponent<UIManager>(); });
    auto* first = GameObject::Create("ui")->AddComponent<UIManager>();
    // One entry marks the first manager, so the size check below would notice if its state had
    // been reset or replaced by the copy's.
    first->screensData.push_back({GlobalEnums::UIScreenId::Profile, {}});
    app.LoadSceneNow("menu");  // the persistent first survives, the scene's copy wakes as a duplicate
    app.RunFrame(0.016);
    ASSERT_EQ(UIManager::Instance(), first);
    EXPECT_EQ(first->screensData.size(), 1u);
    EXPECT_EQ(app.Find("ui2"), nullptr) << "the duplicate's whole object is gone";
}

TEST(Singleton, DestroyedSceneManagerCountsAsAbsentUntilTheNextWakes) {
    App app;
    app.RegisterScene("a", [] { GameObject::Create("m")->AddComponent<SceneBound>(); });
    app.RegisterScene("empty", [] {});
    app.LoadSceneNow("a");
    SceneBound* old = SceneBound::Instance();
    ASSERT_NE(old, nullptr);
    app.LoadSceneNow("empty");
    EXPECT_EQ(SceneBound::Instance(), nullptr);
    app.LoadSceneNow("a");
    // Only presence is checked: a new object may be given the address of the old one, so comparing
    // it with the old pointer would prove nothing.
    EXPECT_NE(SceneBound::Instance(), nullptr);
}

TEST(StartScene, CreatesTemplatesInOrderThenQueuesLandingThenLoadsGameMenu) {
    App app;
    g_order.clear();
    std::string loadedWhileQueued;
    app.RegisterScene("GameMenu", [&] {
        // This runs while GameMenu is being built, so it shows that the screen was queued before
        // the load, and that UIManager survived leaving the start scene.
        loadedWhileQueued = UIManager::Instance()->nextScreenIds.empty() ? "empty" : "queued";
    });
    app.RegisterScene("start", [] {
        auto* s = GameObject::Create("start")->AddComponent<StartScene>();
        // The position in this list decides the order in which the managers wake, and so which of
        // them can already find the others.
        s->objectsToLoad = {
            {"ui", [](GameObject& r) { r.AddComponent<UIManager>(); }},
            {"one", [](GameObject& r) { r.AddComponent<Ordered<1>>(); }},
            {},  // a missing template contributes nothing
            {"two", [](GameObject& r) { r.AddComponent<Ordered<2>>(); }},
        };
    });
    app.LoadSceneNow("start");
    // A single frame covers the whole chain: the templates are created, Landing is queued,
    // GameMenu is loaded and the queued screen is shown.
    app.RunFrame(0.016);
    EXPECT_EQ(g_order, (std::vector<std::string>{"Ordered1 sees 1", "Ordered2 sees 1"}));
    EXPECT_EQ(app.ActiveSceneName(), "GameMenu");
    EXPECT_EQ(loadedWhileQueued, "queued");
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->CurrentScreenId(), GlobalEnums::UIScreenId::Landing)
        << "the queued screen is shown once the menu has loaded";
    EXPECT_EQ(Ordered<1>::Instance(), nullptr) << "not persistent: went with the start scene";
}

}  // namespace
