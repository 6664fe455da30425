/*
 * Drives UI widgets the way a player does, with injected clicks, drags, text and keys, and checks
 * their values, notifications and geometry. A typical test puts a widget on the canvas, hooks
 * listeners that append to local vectors, and runs a frame before the first pointer event.
 * Injected input is followed by a frame before its effect is checked, while setters called
 * directly are mostly checked at once. A logging scroll view and an inset quad record when the
 * engine calls their overrides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

class WidgetsTest : public UITest {
protected:
    // The Image gives the pointer a graphic to hit. With the default position the widget lies
    // under centre, where Tap can reach it.
    template <class T>
    T* Widget(const std::string& name, Vector2 size = {200, 100}, Vector2 position = {}) {
        auto* rect = Box(name, canvasObject, size, position);
        rect->gameObject()->AddComponent<Image>();
        return rect->gameObject()->template AddComponent<T>();
    }
    void Tap(Vector2 at) {
        events().InjectClick(at);
        Frame();
    }
    const Vector2 centre{540, 960};
};

TEST_F(WidgetsTest, ButtonListenersRunInOrderAndOnlyWhileItCanBePressed) {
    auto* button = Widget<Button>("button");
    std::vector<int> order;
    button->AddListener([&] { order.push_back(1); });
    button->onClick.AddListener([&] {
        order.push_back(2);
        button->AddListener([&] { order.push_back(99); });  // runs from the next press on
    });
    Frame();
    Tap(centre);
    // 99 is missing because a listener added during a press does not join the press under way.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    button->interactable = false;
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    // The group sits on the canvas, an ancestor of the button, so a parent's flag alone is enough
    // to block the press.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(button->Click());
    group->interactable = true;
    button->RemoveAllListeners();
    // Click reports that the press was accepted, even with nobody listening; order keeps its two
    // entries from the first press.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndCanBeSetWithoutNotifying) {
    auto* toggle = Widget<Toggle>("toggle");
    auto* check = Box("check", toggle->gameObject(), {20, 20})->gameObject()->AddComponent<Image>();
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Turning the toggle on silently still updates its graphic, and it makes the SetIsOn(true)
    // below a call without a change.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOn(true);
    EXPECT_TRUE(changes.empty()) << "no change, no notification";
    Frame();
    Tap(centre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
    auto* slider = Widget<Slider>("slider", {400, 40});
    auto* area = Fill("fill area", slider->gameObject());
    auto* fill = Fill("fill", area->gameObject());
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The starting value lies below 1, so raising the minimum moves it to 1 and notifies. That is
    // the first entry in values; the 5 from SetValue(9) is the second.
    slider->SetMinValue(1);
    slider->SetMaxValue(5);
    EXPECT_EQ(slider->value(), 1) << "the value is clamped into a new range";
    slider->SetValue(9);
    EXPECT_EQ(slider->value(), 5);
    slider->SetWholeNumbers(true);
    slider->SetValueWithoutNotify(2.4f);
    EXPECT_EQ(slider->value(), 2);
    // In the range 1 to 5, 2.4 rounds to 2 and the fill ends at (2 - 1) / (5 - 1) = 0.25 of its
    // area.
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-5f);
    EXPECT_EQ(values, (std::vector<float>{1, 5}));

    Frame();
    // The slider is 400 wide around x = 540, so it spans 340 to 740. A click at 640 is 300 / 400 =
    // 0.75 along, which gives 1 + 0.75 * 4 = 4.
    events().InjectClick({540 + 100, 960});  // three quarters along
    Frame();
    EXPECT_EQ(slider->value(), 4);
    slider->interactable = false;
    // This is the left end, which would give the minimum 1 if the slider still took input.
    events().InjectClick({540 - 200, 960});
    Frame();
    EXPECT_EQ(slider->value(), 4);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextWhileSelectedAndEndsOnReturn) {
    auto* field = Widget<InputField>("field");
    auto* label = Fill("text", field->gameObject())->gameObject()->AddComponent<Text>();
    auto* hint = Fill("placeholder", field->gameObject())->gameObject()->AddComponent<Text>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 8;
    std::vector<std::string> changes, ends, selected;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    field->onSelect.AddListener([&](const std::string&) {
        // The caret has to exist by the time onSelect runs, since a listener may move it, as this
        // one does.
        ASSERT_NE(field->caretRectTransform(), nullptr);
        field->caretRectTransform()->SetAnchoredPosition({0, 0});
        selected.push_back("caret");
    });
    Frame();

    events().InjectText("ignored");  // nothing selected yet
    Tap(centre);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(selected.size(), 1u);
    // Leading spaces count towards the limit, so eight characters leave "  two wo", and the
    // backspace takes the o. The injected string makes one change as a whole, hence two entries in
    // changes and not one per character.
    events().InjectText("  two words and more");
    events().InjectKey(KeyCode::Backspace);
    events().InjectKey(KeyCode::Return);
    Frame();
    EXPECT_EQ(field->text(), "  two w") << "as typed, up to the limit of 8, less one";
    EXPECT_EQ(changes, (std::vector<std::string>{"  two wo", "  two w"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"  two w"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(label->text(), "  two w");
    EXPECT_FALSE(hint->enabled());

    // A pin field masks what it shows, not what it holds: the label reads ** while text() keeps
    // the digits.
    field->contentType = InputField::ContentType::Pin;
    field->SetText("12");
    EXPECT_EQ(label->text(), "**");
    Tap(centre);
    // Typing goes on after the existing 12 and the letter is dropped, so 3a4 adds 34.
    events().InjectText("3a4");
    Frame();
    EXPECT_EQ(field->text(), "1234");
    events().SetSelectedGameObject(nullptr);
    EXPECT_EQ(ends.back(), "1234") << "losing the selection ends editing";
}

TEST_F(WidgetsTest, DropdownOpensAListAboveEverythingAndPicksAnOption) {
    auto* dropdown = Widget<Dropdown>("dropdown", {300, 60});
    auto* caption = Fill("caption", dropdown->gameObject())->gameObject()->AddComponent<Text>();
    // The caption fills the dropdown, so it is taken out of hit testing to leave the tap to the
    // dropdown's own Image.
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->AddOptions({"Title", "Version", "Size"});
    std::vector<int> values;
    dropdown->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    EXPECT_EQ(caption->text(), "Title");
    Frame();

    Tap(centre);
    ASSERT_TRUE(dropdown->IsExpanded());
    // From the centre at 960, 30 down is the dropdown's lower edge, 60 more passes the first item
    // and 30 more is the middle of the second: y = 840.
    Tap({540, 960 - 30 - 60 - 30});  // the second item, below the dropdown
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text(), "Version");
    EXPECT_EQ(values, (std::vector<int>{1}));

    Tap(centre);
    Tap({100, 100});  // beside the list: closes it
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2) << "clamped to the options";
}

// A scroll view whose drag handlers are extended, as a recycling list does.
class LoggingScroll : public ScrollRect {
public:
    std::vector<std::string> log;
    // A copy, because the event data may change as the drag goes on and the test wants the values
    // from its start.
    PointerEventData began;
    void OnBeginDrag(PointerEventData& e) override {
        began = e;
        log.push_back("begin");
        ScrollRect::OnBeginDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        log.push_back("end");
        ScrollRect::OnEndDrag(e);
    }

protected:
    void OnEnable() override {
        // Each override here also calls ScrollRect, since leaving that out would drop the view's
        // own handling.
        ScrollRect::OnEnable();
        log.push_back("enable");
    }
    void OnDisable() override {
        ScrollRect::OnDisable();
        log.push_back("disable");
    }
};

TEST_F(WidgetsTest, ScrollViewNormalisedPositionVelocityAndExtendedHandlers) {
    auto* view = Box("view", canvasObject, {400, 400});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<LoggingScroll>();
    // The content is 1400 tall in a view of 400, so 1000 can scroll. Its offset is (1 - position)
    // * 1000: 0 at the top, 500 at position 0.5 and 750 at 0.25.
    auto* content = Element("content", view->gameObject(), {0, 1}, {1, 1}, {0, 1400}, {0, 0}, {0.5f, 1});
    scroll->content = content;
    scroll->horizontal = false;
    std::vector<float> reported;
    scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p.y); });
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "the top of the content shows";

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 500, 1e-3f);
    // A shift that keeps the velocity: setting the position clears it, so it is put back.
    scroll->SetVelocity({0, 300});
    Vector2 kept = scroll->velocity();
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_EQ(scroll->velocity().y, 0);
    scroll->SetVelocity(kept);
    // The upward velocity raises the content, which takes its offset past 750 and the normalised
    // position below 0.25.
    Frame();
    ASSERT_FALSE(reported.empty());
    EXPECT_LT(reported.back(), 0.25f) << "it kept moving down the list";
    EXPECT_GT(content->anchoredPosition().y, 750);

    scroll->StopMovement();
    // Four steps over 100 units are 25 each, so the drag begins at 925 while the press stays
    // recorded at 900.
    events().InjectDrag({540, 900}, {540, 1000}, 4);
    app.RunFrames(6);
    EXPECT_EQ(scroll->log, (std::vector<std::string>{"enable", "begin", "end"}));
    ExpectNear(scroll->began.position, {540, 925});
    ExpectNear(scroll->began.pressPosition, {540, 900});
    EXPECT_EQ(scroll->began.pressEventCamera(), nullptr) << "an overlay canvas has no camera";
    view->gameObject()->SetActive(false);
    EXPECT_EQ(scroll->log.back(), "disable");
}

// A custom-geometry element: one quad inset by a margin, rebuilt when marked dirty.
class InsetQuad : public Graphic {
public:
    float margin = 0;
    int builds = 0;
    int rectChanges = 0;

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        ++builds;
        // Cleared first so that a rebuild cannot add to vertices the helper already holds.
        vh.Clear();
        Rect r = rectTransform()->rect();
        std::array<UIVertex, 4> quad;
        const Vector2 corners[] = {{r.XMin() + margin, r.YMin() + margin},
                                   {r.XMin() + margin, r.YMax() - margin},
                                   {r.XMax() - margin, r.YMax() - margin},
                                   {r.XMax() - margin, r.YMin() + margin}};
        for (int i = 0; i < 4; ++i) {
            quad[static_cast<size_t>(i)].position = {corners[i].x, corners[i].y, 0};
            quad[static_cast<size_t>(i)].color = color();
            // For i = 0 to 3 this gives (0,0), (0,1), (1,1), (1,0), the same order as the corners:
            // i / 2 picks left or right, and i % 3 is 0 for the two bottom corners, 0 and 3.
            quad[static_cast<size_t>(i)].uv0 = {static_cast<float>(i / 2),
                                                static_cast<float>(i % 3 == 0 ? 0 : 1)};
        }
        vh.AddUIVertexQuad(quad);
    }
    void OnRectTransformDimensionsChange() override {
        Graphic::OnRectTransformDimensionsChange();
        ++rectChanges;
    }
};

TEST_F(WidgetsTest, CustomGeometryIsRebuiltWhenMarkedDirtyOrResized) {
    auto* rect = Box("quad", canvasObject, {100, 50});
    auto* quad = rect->gameObject()->AddComponent<InsetQuad>();
    Frame();
    EXPECT_EQ(quad->builds, 1);
    Frame();
    EXPECT_EQ(quad->builds, 1) << "nothing changed";
    quad->margin = 5;
    quad->SetVerticesDirty();
    const Mesh& mesh = quad->mesh();  // reading the mesh rebuilds a dirty one at once
    EXPECT_EQ(quad->builds, 2);
    ASSERT_EQ(mesh.vertexCount(), 4);
    // The 100 by 50 rect is centred on its origin, from (-50, -25) to (50, 25). The margin of 5
    // brings the corners in to (-45, -20) and (45, 20).
    ExpectNear(mesh.vertices[0], {-45, -20, 0});
    ExpectNear(mesh.vertices[2], {45, 20, 0});
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));

    // The size change is reported at once, before any frame runs. The right edge moves from 50 to
    // 100, so the inset corner lands at 95 in the third build.
    rect->SetSizeDelta({200, 50});
    EXPECT_EQ(quad->rectChanges, 1);
    Frame();
    EXPECT_EQ(quad->builds, 3);
    ExpectNear(quad->mesh().vertices[2], {95, 20, 0});
}

}  // namespace
