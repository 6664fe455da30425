#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/glidereel_group.h"
#include "game/ui/widgets/my_custom_element_ui.h"
#include "game/ui/widgets/panel_fader.h"

// A horizontal snap carousel: a row of equally sized elements in a scroll view, one of them
// selected (enlarged and white, the others grey). Releasing a drag snaps the element nearest to
// the centre marker into the centre and selects it; the step buttons move the selection with
// wrap-around; a background picture cross-fades to the selection's picture. Optional panels search,
// order and group the elements by letter; each works only when its controls are assigned.
//
// One per scene: it stores itself in the static instance when it wakes, and its elements, group
// buttons and panel faders reach it there. Timed work runs as tasks on real (unscaled) time.
class Glidereel_Scroll : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> buttons;        // every element; index = elementID
    std::vector<engine::Ref<engine::GameObject>> activeButtons;  // the shown ones; index = elementPos
    std::vector<engine::Ref<MyCustomElementUI>> elements;        // parallel to buttons
    std::vector<engine::Ref<Glidereel_Group>> groups;
    bool vertical = false;
    bool startOnGroup = false;
    int groupDropdownStartValue = 1;
    bool selectRandomAtStart = true;
    engine::Ref<MyCustomElementUI> selectedElementAtStart;
    float buttonsFadeTime = 0.35f;
    float transitionTime = 0.5f;
    float backgroundFadeTime = 0.35f;
    float onPanelChangeFadeTime = 0.2f;
    float imagesSeparation = 100;
    float groupsSeparation = 50;
    float elementsHorizontalSize = 240;
    float elementsVerticalSize = 135;
    engine::Vector3 normalScale{1, 1, 1};
    engine::Vector3 selectedScale{1.75f, 1.75f, 1};
    int selectedElementID = -1;
    int selectedElementPos = -1;
    int centerButton = 0;
    engine::Ref<engine::RectTransform> center;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<engine::Image> backgroundImage;
    engine::ObjectTemplate imageElementUI;
    engine::ObjectTemplate btnReturn;
    engine::ObjectTemplate btnGroup;
    engine::Ref<PanelFader> imagesFadeCanvas;
    engine::Ref<engine::RectTransform> panelImages;
    engine::Ref<engine::RectTransform> parentImagesList;
    engine::Ref<PanelFader> groupsFadeCanvas;
    engine::Ref<engine::RectTransform> panelGroups;
    engine::Ref<engine::RectTransform> parentGroupsList;
    engine::Ref<engine::InputField> searchInputField;
    engine::Ref<engine::Text> searchNumResults;
    engine::Ref<engine::Dropdown> OrderByDropDown;
    engine::Ref<engine::Dropdown> GroupByDropDown;
    engine::Ref<engine::Text> elementTitle;
    engine::Ref<engine::Text> elementVersion;
    bool active = false;
    int previous = -1;
    int previousSelectedButton = -2;
    float minDistance = 2147483648.0f;
    int centerGroupsButton = 0;
    engine::Ref<engine::GameObject> leftButton;
    engine::Ref<engine::GameObject> rightButton;
    engine::Ref<Glidereel_Group> actualDisplayingGroup;
    std::function<void()> onSelectionChanged;
    std::string lastText;
    bool updateVisibleObjects = false;

    // The carousel of the scene; none once it is destroyed.
    static engine::Ref<Glidereel_Scroll> instance;
    static Glidereel_Scroll* Instance() { return instance.Get(); }

    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // Builds the carousel; runs once when it first starts. A derived carousel calls this first.
    virtual void Restart();
    // Collects the elements under the row and makes the start-up selection.
    void Initiate();
    // Re-reads the row after elements were added or removed.
    void UpdateAll();
    void RecalculateActiveButtonsAndSize();
    std::vector<engine::Ref<engine::GameObject>> CalculateActiveButtons();

    void StartSelectRandom();
    void SelectRandom();
    engine::Coroutine IE_InitializeWithElement();

    void SelectButtonByID_Click(int elementID);
    void SelectDownOrLeftButton_Click();
    void SelectUpOrRightButton_Click();

    // Bound to the scroll view's drag begin and end and to its position changes (in Start).
    void StartDrag();
    void EndDrag();
    void OnScroll();

    void LerpToNearestButton();
    // Applies a new selection; does nothing when the selection did not change.
    virtual void OnSelectionChange();
    void ShowElementDataNow();
    engine::Coroutine ChangeBackgroundSprite();
    // Runs while the background is fully transparent; leaves it showing the selection's picture.
    virtual engine::Coroutine SetBackgroundSprite();
    // Refreshes the on-screen test of every shown element.
    void ShowVisibleActiveButtons();

    // Optional panels: search, order and letter groups.
    void SearchElements_Click();
    void OrderBy_Click();
    void GroupBy_Click();
    void CreateGroups();
    void AssignToGroup(MyCustomElementUI* elementData, engine::GameObject* buttonObject);
    void ShowElementsFromGroup(Glidereel_Group* group);
    void DestroyReturnButtons();

    // R(n / 2) - 1 with halves rounded away from zero: the centre place of a row of n.
    static int CenterIndexFor(int count);
    // The selected element, none when the selection is outside the list.
    MyCustomElementUI* SelectedElement() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The snap: moves the row until the selected element stands at the centre marker.
    engine::Coroutine IE_LerpToSelectedButton();
    engine::Coroutine IE_FadeOutPreviousButton();
    engine::Coroutine IE_FadeIn();
    engine::Coroutine FadeElement(int index, engine::Color tint, engine::Vector3 scale, engine::Color textColor);

    void StartSnap();  // without stopping a running one (the start-up selection)
    void RestartSnap();
    void StopSnap();
    void RestartBackgroundChange();
    void SetDragging(bool enabled);
    void SetRowX(engine::RectTransform* row, float x);
    bool PanelShown(const engine::RectTransform* panel) const;
    bool IsShown(const MyCustomElementUI* element) const;
    MyCustomElementUI* ShownAt(int pos) const;
    int ShownCount() const { return static_cast<int>(activeButtons.size()); }
    void RefreshSelectedPos();
    // Snaps to the selection when it is shown, else parks the row at 0; then the on-screen tests.
    void SnapToShownSelection();
    void PutGroupsBack();
    void DestroyIfReturnButton(engine::Ref<engine::GameObject>& end);
    static Glidereel_Group* AsReturnButton(engine::GameObject* object);
    int ShownGroupCount() const;
    void SizeGroupRow(int groupCount);

private:
    void BindControls();

    std::vector<uint64_t> snaps_;
    uint64_t backgroundChange_ = 0;
    bool bound_ = false;
};
