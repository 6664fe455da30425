/*
 * Feeds injected pointer and key events to a test app and checks which UI element reacts. The
 * Inject calls only queue events and the frames run afterwards process them, so a test builds its
 * elements, runs a frame, injects, runs again and then reads the outcome. Buttons append their
 * names to a vector owned by the test, while a probe component logs the down, up and click calls
 * it gets. Screen and canvas are both 1080 x 1920, so canvas units match screen units. The last
 * test reads the polled Input state instead of handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_handlers.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

// Records the pointer events it gets.
class PointerProbe : public UIBehaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData& e) override { log.push_back("down" + Suffix(e)); }
    void OnPointerUp(PointerEventData& e) override { log.push_back("up" + Suffix(e)); }
    void OnPointerClick(PointerEventData& e) override { log.push_back("click" + Suffix(e)); }

private:
    // Only the right button leaves a mark, so a plain "down" in the log means some button other
    // than the right one.
    static std::string Suffix(const PointerEventData& e) {
        return e.button == PointerButton::Right ? " right" : "";
    }
};

class PointerInputTest : public UITest {
protected:
    // The listener holds a reference to clicks but its own copy of name, so the vector must
    // outlive any click on the button. The Image gives the element a graphic for the pointer to
    // hit.
    Button* MakeButton(const std::string& name, GameObject* parent, std::vector<std::string>& clicks,
                       Vector2 size = {200, 100}) {
        auto* rect = Box(name, parent, size);
        rect->gameObject()->AddComponent<Image>();
        auto* button = rect->gameObject()->AddComponent<Button>();
        button->AddListener([&clicks, name] { clicks.push_back(name); });
        return button;
    }
    void Tap(Vector2 at) {
        events().InjectClick(at);
        Frame();
    }
    // Half of the 1080 x 1920 screen, which is where a Box with no position lands on the root
    // canvas.
    const Vector2 centre{540, 960};
};

TEST_F(PointerInputTest, TheTopmostElementUnderThePointTakesTheClick) {
    // One arrangement of two overlapping buttons and the names expected after a tap. arrange is a
    // plain function pointer, so its lambdas cannot capture and must get what they need as
    // arguments.
    struct Case {
        const char* name;
        void (*arrange)(Button* first, Button* second, GameObject* canvas);
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"the later sibling is on top", [](Button*, Button*, GameObject*) {}, {"second"}},
        {"moved to the end of its siblings",
         [](Button* first, Button*, GameObject*) { first->transform()->SetAsLastSibling(); },
         {"first"}},
        {"a nested canvas that overrides sorting",
         [](Button* first, Button*, GameObject*) {
             auto* c = first->gameObject()->AddComponent<Canvas>();
             c->overrideSorting = true;
             c->sortingOrder = 5;
         },
         {"first"}},
        {"a canvas group that lets raycasts through",
         [](Button*, Button* second, GameObject*) {
             second->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         {"first"}},
        {"a non-interactable button on top still takes the press",
         [](Button*, Button* second, GameObject*) { second->interactable = false; },
         {}},
        {"a canvas group that is not interactable",
         [](Button*, Button* second, GameObject*) {
             second->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         },
         {}},
        {"a mask the point lies outside of",
         [](Button*, Button* second, GameObject* canvas) {
             // The mask covers 0 to 100 on both axes from the canvas's bottom-left corner, far
             // from the tapped point. Keeping the world position while reparenting leaves the
             // second button under that point, so only the mask can take it out of play.
             auto* holder = Element("masked", canvas, {0, 0}, {0, 0}, {100, 100}, {50, 50});
             holder->gameObject()->AddComponent<RectMask2D>();
             second->transform()->SetParent(holder, true);
         },
         {"first"}},
        {"a transparent blocker on a later root canvas",
         [](Button*, Button*, GameObject*) {
             // This canvas is a root of its own, so destroying the holder does not remove it and
             // the loop has to look it up by name. Its blocker has zero alpha and still keeps the
             // tap from both buttons.
             auto* top = GameObject::Create("TopCanvas");
             top->AddComponent<Canvas>()->sortingOrder = 1;
             auto* blocker = Fill("blocker", top);
             blocker->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> clicks;
        auto* holder = Fill("holder", canvasObject);
        auto* first = MakeButton("first", holder->gameObject(), clicks);
        auto* second = MakeButton("second", holder->gameObject(), clicks);
        c.arrange(first, second, holder->gameObject());
        Frame();
        Tap(centre);
        EXPECT_EQ(clicks, c.clicks);
        // The buttons must go before this round ends: they would overlap those of the next case,
        // and their listeners refer to the clicks vector that dies with the round.
        DestroyImmediate(holder->gameObject());
        if (auto* top = app.Find("TopCanvas")) DestroyImmediate(top);
    }
}

TEST_F(PointerInputTest, TheReleaseGoesToThePressedElementAndClicksOnlyOverIt) {
    auto* rect = Box("probe", canvasObject, {200, 100});
    rect->gameObject()->AddComponent<Image>();
    auto* probe = rect->gameObject()->AddComponent<PointerProbe>();
    Frame();

    // The probe covers 440 to 640 across and 910 to 1010 up, so the release at (10, 10) is well
    // outside. It still gets the up call, but no click.
    events().InjectPointerDown(centre);
    Frame();
    events().InjectPointerUp({10, 10});  // released beside it
    Frame();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down", "up"}));

    probe->log.clear();
    events().InjectClick(centre, PointerButton::Right);
    Frame();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down right", "up right", "click right"}));
}

TEST_F(PointerInputTest, ASecondaryClickDoesNotPressAButton) {
    std::vector<std::string> clicks;
    MakeButton("button", canvasObject, clicks);
    Frame();
    // The right click must also leave nothing behind that would stop the ordinary tap after it.
    events().InjectClick(centre, PointerButton::Right);
    Frame();
    EXPECT_TRUE(clicks.empty());
    Tap(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}

TEST_F(PointerInputTest, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
    auto* view = Box("view", canvasObject, {400, 400});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = Element("content", view->gameObject(), {0, 1}, {1, 1}, {0, 1000}, {0, 0}, {0.5f, 1});
    scroll->content = content;
    // With inertia off the content moves by the drag alone, so its position can be compared
    // exactly. The content is 600 taller than the view, so a scroll of 120 stays clear of both
    // ends.
    scroll->horizontal = false;
    scroll->inertia = false;
    std::vector<std::string> clicks;
    auto* item = MakeButton("item", content->gameObject(), clicks, {300, 100})->gameObject();
    // MakeButton centres the item in the content, 500 below its top; moving it up by 200 leaves
    // 300.
    dynamic_cast<RectTransform*>(item->transform())->SetAnchoredPosition({0, 200});  // 300 below the top
    Frame();
    // The view reaches from 760 to 1160, so the item's centre at 860 is inside the mask and can be
    // pressed.
    Vector2 onItem{540, 960 + 200 - 300};

    // Below the drag threshold: still a click.
    events().InjectDrag(onItem, onItem + Vector2{0, 5}, 2);
    // A drag is spread over several frames, so one Frame() would not bring it to its release.
    app.RunFrames(4);
    EXPECT_EQ(clicks, (std::vector<std::string>{"item"}));
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);

    clicks.clear();
    // Five steps over 150 make moves of 30. The first one only starts the drag, and the other four
    // carry the content by 4 x 30 = 120.
    events().InjectDrag(onItem, onItem + Vector2{0, 150}, 5);
    app.RunFrames(8);
    EXPECT_TRUE(clicks.empty());
    // The drag begins once past the threshold, at the first move (30): the content follows from there.
    EXPECT_NEAR(content->anchoredPosition().y, 120, 1e-3f);
}

TEST_F(PointerInputTest, KeysAndButtonsAreDownForTheFrameTheyAreProcessedIn) {
    events().InjectKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "queued until the next frame's input";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    // The down state lasts for one frame, while the held state stays true through frames without
    // new events until the release is processed.
    events().InjectPointerDown({5, 5});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ExpectNear(Input::mousePosition(), {5, 5});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    events().InjectPointerUp({5, 5});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
