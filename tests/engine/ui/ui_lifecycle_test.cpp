/*
 * Follows a popup built from a template through waking, layout, start and update by having probe
 * components write to a shared log. The fixture points a global at its own log for the length of a
 * test, since the probes are created by the engine and cannot be handed one. The test compares the
 * whole log where the order is fixed and relative positions where other entries may come between,
 * clearing it after each stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object_template.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

// Null outside a running test, in which case the probes log nothing.
std::vector<std::string>* g_log = nullptr;

// Logs its lifecycle and the layout passes it takes part in.
class Probe : public UIBehaviour, public ILayoutController {
public:
    void SetLayoutHorizontal() override { Log("layoutH"); }
    void SetLayoutVertical() override { Log("layoutV"); }

protected:
    void Awake() override { Log("awake"); }
    void OnEnable() override { Log("enable"); }
    // The height in the entry shows whether the layout had already been applied when the object
    // started.
    void Start() override {
        Log("start:" + std::to_string(static_cast<int>(rectTransform()->rect().height)));
    }
    void Update() override { Log("update"); }
    void OnRectTransformDimensionsChange() override { Log("resized"); }

private:
    void Log(const std::string& what) {
        if (g_log) g_log->push_back(what + " " + name());
    }
};

class UILifecycleTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The log is destroyed before the app in the base class, so probes still alive at that
        // point must no longer have a way to reach it.
        g_log = nullptr;
        UITest::TearDown();
    }
    // Gives the first position of an entry. A missing one fails the test but does not stop it, and
    // the log's size is returned, which sorts after the real entries.
    size_t At(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        EXPECT_NE(it, log.end()) << entry;
        return static_cast<size_t>(it - log.begin());
    }
    std::vector<std::string> log;
};

TEST_F(UILifecycleTest, APopupFromAnActiveTemplateWakesInCreationOrderAndIsLaidOutBeforeItStarts) {
    ObjectTemplate popup{"Popup", [](GameObject& root) {
                             auto* rect = root.AddComponent<RectTransform>();
                             rect->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {});
                             root.AddComponent<Probe>();
                             auto* layout = root.AddComponent<VerticalLayoutGroup>();
                             // Without this the children would share the popup's height of 300
                             // instead of keeping their preferred 60.
                             layout->SetChildForceExpandHeight(false);
                             for (const char* name : {"Title", "Body"}) {
                                 // The height of 10 is a starting value that differs from 60, so a
                                 // start entry with 60 proves that the layout set it.
                                 auto* child = Box(name, &root, {10, 10});
                                 child->gameObject()->AddComponent<Probe>();
                                 child->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(60);
                             }
                         }};
    Frame();
    GameObject* made = Instantiate(popup, canvasObject);
    ASSERT_TRUE(made->activeInHierarchy()) << "an active template makes an active copy";
    EXPECT_EQ(log, (std::vector<std::string>{"awake Popup", "enable Popup", "awake Title", "enable Title",
                                             "awake Body", "enable Body"}))
        << "woken inside Instantiate, in creation order, before any layout";
    log.clear();

    Frame();
    // The next frame lays the popup out (horizontal pass, then vertical), then starts it.
    for (const char* name : {"Popup", "Title", "Body"}) {
        SCOPED_TRACE(name);
        std::string n = name;
        EXPECT_LT(At("layoutH " + n), At("layoutV " + n));
        EXPECT_LT(At("layoutV " + n), At("start:" + std::string(n == "Popup" ? "300" : "60") + " " + n));
    }
    // Body is the last one created and Popup the first, so this pair would show the two passes
    // being mixed per object.
    EXPECT_LT(At("layoutH Body"), At("layoutV Popup")) << "every horizontal pass before the vertical ones";
    EXPECT_LT(At("resized Title"), At("start:60 Title")) << "its size was set by the layout";
    // The same pairing for the next step: the last object has started before the first one is
    // updated.
    EXPECT_LT(At("start:60 Body"), At("update Popup"));
    log.clear();

    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"update Popup", "update Title", "update Body"}))
        << "nothing to lay out again";
}

}  // namespace
