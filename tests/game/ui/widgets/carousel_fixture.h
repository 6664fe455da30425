/*
 * Builds a working carousel in code, so that tests can drive it by clicks, drags and method calls.
 * MakeScene comes first, then MakePanels if the test needs groups, search or the choice lists,
 * then Add or AddMany, and Build last, because it hands the collected objects to the carousel and
 * picks the start element from the row. The members are the shared state: each step stores
 * pointers that later steps and the tests read. The faders act at once, so a test sees a panel
 * change without waiting for a fade.
 */
#pragma once
// A carousel scene on a 1080 x 1920 screen over the app-lifetime managers (analytics included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/event_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/glidereel_group.h"
#include "game/ui/widgets/glidereel_pointer_helper.h"
#include "game/ui/widgets/glidereel_scroll.h"
#include "game/ui/widgets/show_ui_when_is_visible.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/services/services_fixture.h"

namespace carouseltest {

// A panel fader that shows or hides its panel at once and counts what it was asked.
class InstantFader : public PanelFader {
public:
    int fadeIns = 0;
    int fadeOuts = 0;
    // Stays at -1 until SetFadeTime is called, which tells "never set" apart from a fade time of
    // 0.
    float fadeTime = -1;
    void FadeIn() override {
        ++fadeIns;
        // The panel's active flag is the whole effect, so a test can read it straight after the
        // call.
        gameObject()->SetActive(true);
    }
    void FadeOut() override {
        ++fadeOuts;
        gameObject()->SetActive(false);
    }
    void SetFadeTime(float seconds) override { fadeTime = seconds; }
};

using ui_test::Box;
using ui_test::Fill;

inline engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                           engine::Vector2 position = {}) {
    auto* text = Box(name, parent, size, position)->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(30);
    // Text is kept out of raycasts, so a pointer over a label hits the button or picture behind
    // it.
    text->raycastTarget = false;
    return text;
}

// What an element of the test carousel shows: its title (also its picture's name) and its version text.
struct ElementSpec {
    std::string title;
    std::string version;
};

class CarouselFixture : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // A fixed seed makes random choices, such as a random start element, come out the same on
        // each run.
        engine::Random::InitState(7);
        engine::Screen::SetResolution(1080, 1920);
        // Add looks this template up by name, so it is registered before any test body runs.
        app.RegisterTemplate("Element", {"Element", [](engine::GameObject& root) { BuildElement(root); }});
    }

    // The carousel under a root canvas: element panel with the scroll view (viewport, row, centre
    // marker), the title and version texts, the step buttons and a background picture. Call Build
    // after adding elements with Add and choosing options.
    void MakeScene() {
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // The reference size equals the screen size set in SetUp, so the scale is 1 and one canvas
        // unit is one pixel; positions in tests need no conversion.
        scaler->referenceResolution = {1080, 1920};
        canvas = canvasObject;

        background = Fill("Background", canvasObject)->gameObject()->AddComponent<engine::Image>();
        // The background fills the whole canvas, so it must not take part in raycasts.
        background->raycastTarget = false;

        carouselObject = Fill("Carousel", canvasObject)->gameObject();
        panelImages = Fill("PanelImages", carouselObject);
        imagesFader = panelImages->gameObject()->AddComponent<InstantFader>();

        auto* scrollView = Box("Worlds", panelImages->gameObject(), {1080, 500});
        // The nearly invisible picture gives the scroll view something for a pointer to hit, so a
        // drag can also start in the gaps between elements.
        scrollView->gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.01f});
        scroll = scrollView->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->vertical = false;
        // Unrestricted movement without inertia means the scroll view neither pulls the row back
        // at its ends nor lets it glide on after a drag; what moves the row after release is then
        // the carousel.
        scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        viewport = Fill("Viewport", scrollView->gameObject());
        viewport->gameObject()->AddComponent<engine::RectMask2D>();
        // The row has no width of its own; the centred layout spreads its children evenly to both
        // sides of it.
        row = Box("Row", viewport->gameObject(), {0, 135});
        auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        scroll->content = row;
        scroll->viewport = viewport;
        // The marker hangs on the panel and not in the row, so it stays in place as a fixed
        // reference while the row scrolls.
        centerMarker = Box("Center", panelImages->gameObject(), {10, 10});

        title = Label(panelImages->gameObject(), "Title", {800, 60}, {0, 600});
        versionText = Label(panelImages->gameObject(), "Version", {800, 60}, {0, 520});
        // The step buttons do nothing until Build adds their listeners. As children of the image
        // panel they also disappear when its fader hides it.
        left = StepButton("Previous", {-400, -500});
        right = StepButton("Next", {400, -500});
    }

    // Static, because the template callbacks that use it capture no fixture. Both kinds of group
    // button are built here and differ in the returnButton flag and the preset name.
    static void BuildGroupButton(engine::GameObject& root, bool isReturn) {
        root.AddComponent<engine::RectTransform>();
        auto* picture = root.AddComponent<engine::Image>();
        auto* button = root.AddComponent<engine::Button>();
        button->targetGraphic = picture;
        auto* layout = root.AddComponent<engine::LayoutElement>();
        // The layout element asks for 240 x 135, which matches the height of the row the buttons
        // go into.
        layout->SetPreferredWidth(240);
        layout->SetPreferredHeight(135);
        auto* group = root.AddComponent<Glidereel_Group>();
        group->returnButton = isReturn;
        group->button = button;
        group->groupTitle = Label(&root, "Name", {240, 40}, {0, 20});
        group->groupElementsCount = Label(&root, "Count", {240, 40}, {0, -20});
        // Only the return button has a fixed name; an ordinary group is left unnamed here.
        if (isReturn) group->SetGroupName("Back");
    }

    // The group panel with its row, the search field and its result text, and both choice lists.
    void MakePanels() {
        // Build fetches both templates by these names, so a name changed here has to change there
        // too.
        app.RegisterTemplate("GroupButton", {"Group", [](engine::GameObject& root) { BuildGroupButton(root, false); }});
        app.RegisterTemplate("ReturnButton", {"Return", [](engine::GameObject& root) { BuildGroupButton(root, true); }});
        // Build takes a non-null panelGroups as the sign that the panels exist. This must
        // therefore run before Build, and after MakeScene, which creates carouselObject.
        panelGroups = Fill("PanelGroups", carouselObject);
        groupsFader = panelGroups->gameObject()->AddComponent<InstantFader>();
        // Like the elements' row, this one has no width: three buttons of 240 without spacing take
        // 720 and reach 360 to each side of its centre.
        groupsRow = Box("GroupsRow", panelGroups->gameObject(), {0, 135});
        auto* layout = groupsRow->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);

        // The search field, its result text and the choice lists hang on the carousel object and
        // not on a panel, so they stay active when a fader hides either panel.
        auto* field = Box("Search", carouselObject, {600, 80}, {0, 800});
        field->gameObject()->AddComponent<engine::Image>();
        search = field->gameObject()->AddComponent<engine::InputField>();
        search->textComponent = Label(field->gameObject(), "Text", {600, 80});
        results = Label(carouselObject, "Results", {600, 60}, {0, 720});
        orderBy = Choice("OrderBy", {"Title", "Version", "None"}, {-300, -700});
        groupBy = Choice("GroupBy", {"None", "Title", "Version"}, {300, -700});
    }

    engine::Dropdown* Choice(const std::string& name, const std::vector<std::string>& options, engine::Vector2 at) {
        auto* rect = Box(name, carouselObject, {300, 80}, at);
        rect->gameObject()->AddComponent<engine::Image>();
        auto* dropdown = rect->gameObject()->AddComponent<engine::Dropdown>();
        dropdown->AddOptions(options);
        // Both lists start on "None": OrderBy has it at index 2, while GroupBy has "Version" there
        // and falls back to index 0. The size check keeps a shorter list from being read past its
        // end. Setting the value without notice raises no change event.
        dropdown->SetValueWithoutNotify(options.size() > 2 && options[2] == "None" ? 2 : 0);
        return dropdown;
    }

    engine::Button* StepButton(const std::string& name, engine::Vector2 position) {
        auto* rect = Box(name, panelImages->gameObject(), {200, 100}, position);
        rect->gameObject()->AddComponent<engine::Image>();
        auto* button = rect->gameObject()->AddComponent<engine::Button>();
        Label(rect->gameObject(), "Label", {200, 100})->SetText(name);
        return button;
    }

    static void BuildElement(engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* picture = root.AddComponent<engine::Image>();
        auto* button = root.AddComponent<engine::Button>();
        button->targetGraphic = picture;
        // No preferred size is set here, unlike for the group buttons, so the element's size is
        // left to the code that lays out the row.
        root.AddComponent<engine::LayoutElement>();
        auto* data = root.AddComponent<MyCustomData>();
        auto* element = root.AddComponent<MyCustomElementUI>();
        // The texts sit in a child of their own, which is what the visibility component is given.
        // The root, with its picture, button and layout element, stays outside of it and keeps its
        // place in the row.
        auto* content = Fill("Content", &root)->gameObject();
        element->title = Label(content, "Title", {240, 40}, {0, 20});
        element->version = Label(content, "Version", {240, 40}, {0, -20});
        element->image = picture;
        element->button = button;
        element->myCustomData = data;
        auto* visibility = root.AddComponent<ShowUIWhenIsVisible>();
        visibility->content = content;
        // The pointer helper gets the element it belongs to, so that pointer input on the root can
        // be traced back to it.
        root.AddComponent<Glidereel_PointerHelper>()->songData = element;
    }

    // An element at the end of the row, with its data and texts.
    MyCustomElementUI* Add(const ElementSpec& spec) {
        // The new object becomes a child of the row, so MakeScene must have run.
        auto* object = engine::Instantiate(*app.FindTemplate("Element"), row->gameObject());
        // An empty title still gives the object a usable name; the element's data keeps the empty
        // title.
        object->name = spec.title.empty() ? "Element" : spec.title;
        auto* element = object->GetComponent<MyCustomElementUI>();
        element->myCustomData->levelData = spec.title;
        element->myCustomData->versionData = spec.version;
        // Called after both data fields are filled, because the texts are made from them.
        element->UpdateTextsData();
        auto picture = std::make_shared<engine::Sprite>();
        // The picture has no image data; its name is what lets a test tell whose picture is being
        // shown.
        picture->name = spec.title;
        element->SetImage(picture);
        return element;
    }
    void AddMany(int count) {
        // Titles follow the index: AddMany(3) adds E0/v0, E1/v1 and E2/v2, so on an empty row the
        // number in a title is also the position.
        for (int i = 0; i < count; ++i) Add({"E" + std::to_string(i), "v" + std::to_string(i)});
    }

    // The carousel over the scene; it starts on the next frame.
    template <class T = Glidereel_Scroll>
    T* Build(bool selectRandom = false, int startIndex = 0) {
        // T has to be Glidereel_Scroll or derive from it, since the result is also kept in
        // carousel. All the fields below must be set before the next frame, when the component
        // starts.
        T* made = carouselObject->AddComponent<T>();
        carousel = made;
        carousel->scrollRect = scroll;
        carousel->viewport = viewport;
        carousel->parentImagesList = row;
        carousel->panelImages = panelImages;
        carousel->imagesFadeCanvas = imagesFader;
        carousel->center = centerMarker;
        carousel->backgroundImage = background;
        carousel->elementTitle = title;
        carousel->elementVersion = versionText;
        carousel->selectRandomAtStart = selectRandom;
        auto& children = row->gameObject()->children();
        // With an empty row, or an index past its end, no start element is set: with 5 elements, 4
        // is the last index that picks one. The index must not be negative, as it is converted to
        // an unsigned type.
        if (!selectRandom && startIndex < static_cast<int>(children.size()))
            carousel->selectedElementAtStart =
                children[static_cast<size_t>(startIndex)]->GetComponent<MyCustomElementUI>();
        // Without MakePanels this block is skipped and the carousel's group, search and list
        // fields keep their defaults.
        if (panelGroups) {
            carousel->panelGroups = panelGroups;
            carousel->groupsFadeCanvas = groupsFader;
            carousel->parentGroupsList = groupsRow;
            carousel->btnGroup = *app.FindTemplate("GroupButton");
            carousel->btnReturn = *app.FindTemplate("ReturnButton");
            carousel->searchInputField = search;
            carousel->searchNumResults = results;
            carousel->OrderByDropDown = orderBy;
            carousel->GroupByDropDown = groupBy;
        }
        // The listeners read carousel at the time of the click. Each Build adds another pair, so
        // call it once per test; after a second call one click would step twice.
        left->AddListener([this] { carousel->SelectDownOrLeftButton_Click(); });
        right->AddListener([this] { carousel->SelectUpOrRightButton_Click(); });
        return made;
    }

    // Runs until every running task of the carousel (snap, fades, background) has ended.
    void Finish(double seconds = 2.0) { app.RunFrames(static_cast<int>(seconds * 60)); }

    float RowX() const { return row->anchoredPosition().x; }
    // The id is used as a direct index into the carousel's list without a range check, so the list
    // must already hold that element.
    MyCustomElementUI* ElementAt(int id) const { return carousel->elements[static_cast<size_t>(id)].Get(); }
    engine::EventSystem& Events() { return app.Extension<engine::EventSystem>(); }
    // Counts the "Swiped" events found at the time of the call.
    int Swipes() { return static_cast<int>(EventsNamed("Swiped").size()); }

    // These pointers are borrowed from the scene and must not be deleted. They are null until the
    // step that creates them has run: MakeScene for those down to the right button, Build for
    // carousel, and MakePanels for the rest.
    engine::GameObject* canvas = nullptr;
    engine::GameObject* carouselObject = nullptr;
    engine::Image* background = nullptr;
    engine::RectTransform* panelImages = nullptr;
    InstantFader* imagesFader = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* viewport = nullptr;
    engine::RectTransform* row = nullptr;
    engine::RectTransform* centerMarker = nullptr;
    engine::Text* title = nullptr;
    engine::Text* versionText = nullptr;
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    // Held as the base type even when Build made a subclass; use Build's return value to reach the
    // subclass's own members.
    Glidereel_Scroll* carousel = nullptr;
    engine::RectTransform* panelGroups = nullptr;
    InstantFader* groupsFader = nullptr;
    engine::RectTransform* groupsRow = nullptr;
    engine::InputField* search = nullptr;
    engine::Text* results = nullptr;
    engine::Dropdown* orderBy = nullptr;
    engine::Dropdown* groupBy = nullptr;
};

}  // namespace carouseltest
