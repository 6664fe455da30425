/*
 * Runs a carousel whose selection lives in one index, selectedElementID, while the row's position,
 * the colours, the texts and the background follow it. Start binds the controls and calls Restart,
 * which prepares the panels and hands over to Initiate to collect the row and pick the first
 * element. After that the step buttons, a click by ID and the end of a drag each write
 * selectedElementID, restart the snap and call OnSelectionChange. IDs index buttons and elements;
 * places index activeButtons, so RecalculateActiveButtonsAndSize must run after a change in what
 * is shown and before a snap.
 */
#include "game/ui/widgets/glidereel_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "game/player/player_manager.h"
#include "game/ui/widgets/glidereel_utilities.h"
#include "game/ui/widgets/scroll_drag_events.h"
#include "game/ui/widgets/show_ui_when_is_visible.h"

engine::Ref<Glidereel_Scroll> Glidereel_Scroll::instance;

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;

// Progress of a timed step: a zero duration finishes at once.
float StepOf(float seconds) {
    float dt = engine::Time::UnscaledDeltaTime();
    // A frame of 0.02 s in a 0.5 s step gives 0.04; the result 1 ends the callers' loops after one
    // pass.
    return seconds > 0 ? dt / seconds : 1.0f;
}

void SetSpacing(engine::RectTransform* row, float spacing) {
    if (!row) return;
    if (auto* layout = row->gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>())
        layout->SetSpacing(spacing);
}
}  // namespace

// ---- lifecycle

void Glidereel_Scroll::Awake() {
    instance = this;
}

void Glidereel_Scroll::Start() {
    BindControls();
    Restart();
}

void Glidereel_Scroll::OnDestroy() {
    // Elements and faders that outlive the carousel must not reach it any more.
    if (instance.Get() == this) instance.Reset();
}

// The value listeners hold a Ref and look the carousel up at each event, as a control may outlive
// it. Without bound_, a repeated call would make each handler run twice.
void Glidereel_Scroll::BindControls() {
    if (bound_) return;
    bound_ = true;
    engine::Ref<Glidereel_Scroll> self(this);
    if (auto* scroll = scrollRect.Get()) {
        auto* drags = scroll->gameObject()->GetComponent<ScrollDragEvents>();
        if (!drags) drags = scroll->gameObject()->AddComponent<ScrollDragEvents>();
        drags->onBeginDrag.Add(this, &Glidereel_Scroll::StartDrag);
        drags->onEndDrag.Add(this, &Glidereel_Scroll::EndDrag);
        scroll->onValueChanged.AddListener([self](engine::Vector2) {
            if (auto* carousel = self.Get()) carousel->OnScroll();
        });
    }
    if (auto* field = searchInputField.Get())
        field->onValueChanged.AddListener([self](const std::string&) {
            if (auto* carousel = self.Get()) carousel->SearchElements_Click();
        });
    if (auto* order = OrderByDropDown.Get())
        order->onValueChanged.AddListener([self](int) {
            if (auto* carousel = self.Get()) carousel->OrderBy_Click();
        });
    if (auto* group = GroupByDropDown.Get())
        group->onValueChanged.AddListener([self](int) {
            if (auto* carousel = self.Get()) carousel->GroupBy_Click();
        });
}

void Glidereel_Scroll::Update() {
    const float step = elementsHorizontalSize + imagesSeparation;
    if (PanelShown(panelImages.Get()))
        if (auto* row = parentImagesList.Get()) {
            // Keeps the row from being dragged out of reach. With the default sizes a step is 340,
            // and five shown elements have centre place 2, so x stays within 340 * (5 - 2 - 1) =
            // 680 either side. For an empty row centerButton is -1 and the bound 0.
            float bound = std::max(0.0f, step * static_cast<float>(ShownCount() - centerButton - 1));
            float x = row->anchoredPosition().x;
            if (x > bound) SetRowX(row, bound);
            if (x < -bound) SetRowX(row, -bound);
        }
    auto* groupsPanel = panelGroups.Get();
    auto* groupRow = parentGroupsList.Get();
    if (groupsPanel && groupRow && groupsPanel->gameObject()->activeInHierarchy()) {
        int count = Glidereel_Utilities::GetActiveChildCount(groupRow);
        float bound = std::max(0.0f, step * static_cast<float>(count - centerGroupsButton - 1));
        float x = groupRow->anchoredPosition().x;
        if (x > bound) SetRowX(groupRow, bound);
        if (x < -bound) SetRowX(groupRow, -bound);
    }
    if (engine::Time::FrameCount() % 10 == 0 && updateVisibleObjects) ShowVisibleActiveButtons();
}

// ---- building

void Glidereel_Scroll::Restart() {
    if (auto* field = searchInputField.Get()) {
        engine::Ref<engine::InputField> fieldRef(field);
        field->onSelect.AddListener([fieldRef](const std::string&) {
            if (auto* selected = fieldRef.Get())
                if (auto* caret = selected->caretRectTransform()) caret->SetAnchoredPosition({0, 0});
        });
    }
    if (auto* results = searchNumResults.Get()) results->SetText("");
    if (btnGroup && parentGroupsList) CreateGroups();
    for (auto& group : groups)
        if (auto* g = group.Get()) g->gameObject()->SetActive(false);
    if (auto* fader = groupsFadeCanvas.Get()) fader->FadeOut();
    SetSpacing(parentGroupsList.Get(), groupsSeparation);
    SetSpacing(parentImagesList.Get(), imagesSeparation);
    if (auto* view = viewport.Get())
        view->SetLocalRotation(engine::Quaternion::Euler({0, 0, vertical ? 90.0f : 0.0f}));
    if (auto* fader = groupsFadeCanvas.Get()) fader->SetFadeTime(onPanelChangeFadeTime);
    if (auto* fader = imagesFadeCanvas.Get()) fader->SetFadeTime(onPanelChangeFadeTime);
    Initiate();
}

void Glidereel_Scroll::Initiate() {
    buttons.clear();
    if (auto* row = parentImagesList.Get()) {
        for (auto& child : row->gameObject()->children()) {
            auto* element = child->GetComponent<MyCustomElementUI>();
            // A child without the component must not enter buttons: the loop below uses the
            // component without a check, and elements has to stay as long as buttons.
            if (!element) {
                engine::Log::Warning("Carousel row child without an element left out: " + child->name);
                continue;
            }
            auto* layout = child->GetComponent<engine::LayoutElement>();
            if (!layout) layout = child->AddComponent<engine::LayoutElement>();
            layout->SetPreferredHeight(elementsVerticalSize);
            layout->SetPreferredWidth(elementsHorizontalSize);
            child->transform()->SetLocalScale(normalScale);
            if (auto* picture = element->image.Get()) picture->SetColor(kGrey);
            element->SetTextsColor(kGrey);
            buttons.emplace_back(child.get());
        }
    }
    elements.clear();
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* element = buttons[i]->GetComponent<MyCustomElementUI>();
        element->SetID(static_cast<int>(i));
        elements.emplace_back(element);
    }
    // Comes before any selection because it hands out elementPos, from which the snap works out
    // its target.
    RecalculateActiveButtonsAndSize();
    // Set before the start-up selection: ShowElementDataNow returns at once while active is false,
    // which would leave the background and the fades of a random start untouched.
    active = true;

    if (selectRandomAtStart) {
        StartSelectRandom();
    } else if (!selectedElementAtStart) {
        engine::Log::Warning("No start element assigned to the carousel: a random one is selected");
        StartSelectRandom();
    } else {
        StartCoroutine(IE_InitializeWithElement());
    }

    if (startOnGroup) {
        // Set without notifying, since the listener from BindControls would run GroupBy_Click in
        // addition to the call below.
        if (auto* grouping = GroupByDropDown.Get()) grouping->SetValueWithoutNotify(groupDropdownStartValue);
        GroupBy_Click();
    } else {
        if (auto* fader = imagesFadeCanvas.Get()) fader->FadeIn();
        if (auto* fader = groupsFadeCanvas.Get()) fader->FadeOut();
    }
}

// Only activeButtons is read from the row here, so the caller must bring buttons up to date first:
// IDs are handed out again in its order. An entry whose object is gone keeps its index and gets an
// empty element.
void Glidereel_Scroll::UpdateAll() {
    if (buttons.empty()) {
        engine::Log::Warning("Carousel update without elements ignored");
        return;
    }
    RecalculateActiveButtonsAndSize();
    elements.clear();
    for (size_t i = 0; i < buttons.size(); ++i) {
        MyCustomElementUI* element = buttons[i] ? buttons[i]->GetComponent<MyCustomElementUI>() : nullptr;
        if (element) element->SetID(static_cast<int>(i));
        elements.emplace_back(element);
    }
    auto* selected = Glidereel_Utilities::TryGetElement(buttons, selectedElementID);
    if (selected && *selected && (*selected)->activeSelf())
        RestartSnap();
    else
        SetRowX(parentImagesList.Get(), 0);
    ShowVisibleActiveButtons();
}

void Glidereel_Scroll::RecalculateActiveButtonsAndSize() {
    auto* row = parentImagesList.Get();
    if (!row) return;
    // Room is reserved for hidden elements too. With the defaults, five elements and rightButton
    // set give a width of 340 * (5 + 2) = 2380.
    int ends = rightButton ? 2 : (leftButton ? 1 : 0);
    row->SetSizeDelta({(elementsHorizontalSize + imagesSeparation) * static_cast<float>(buttons.size() + ends),
                       elementsVerticalSize});
    activeButtons = CalculateActiveButtons();
    int shown = ShownCount();
    centerButton = CenterIndexFor(shown);
    SetRowX(row, shown % 2 == 1 ? 0.0f : elementsHorizontalSize / 2);
}

// Numbers the shown elements in row order: if the second of four is inactive, the others get
// places 0, 1 and 2. A hidden element keeps its old, now meaningless elementPos.
std::vector<engine::Ref<engine::GameObject>> Glidereel_Scroll::CalculateActiveButtons() {
    std::vector<engine::Ref<engine::GameObject>> shown;
    auto* row = parentImagesList.Get();
    if (!row) return shown;
    for (auto& child : row->gameObject()->children()) {
        // An object on its way to being destroyed can still be a child of the row; counting it
        // would shift every later place by one.
        if (!child->activeSelf() || child->IsDestroying()) continue;
        auto* element = child->GetComponent<MyCustomElementUI>();
        if (!element) continue;
        element->elementPos = static_cast<int>(shown.size());
        shown.emplace_back(child.get());
    }
    return shown;
}

// Five give round(2.5) - 1 = 2, the true middle. Four give 1, the left of the two middle places,
// which is why the snap adds half a step for even counts. None gives -1.
int Glidereel_Scroll::CenterIndexFor(int count) {
    return static_cast<int>(std::round(static_cast<double>(count) / 2.0)) - 1;
}

// ---- selection

MyCustomElementUI* Glidereel_Scroll::SelectedElement() const {
    auto* element = Glidereel_Utilities::TryGetElement(elements, selectedElementID);
    return element ? element->Get() : nullptr;
}

// Compares objects instead of using elementPos, which is stale for hidden elements. activeSelf is
// asked again because the element may have been hidden since activeButtons was built.
bool Glidereel_Scroll::IsShown(const MyCustomElementUI* element) const {
    if (!element) return false;
    for (auto& shown : activeButtons)
        if (shown.Get() == element->gameObject()) return element->gameObject()->activeSelf();
    return false;
}

MyCustomElementUI* Glidereel_Scroll::ShownAt(int pos) const {
    auto* shown = Glidereel_Utilities::TryGetElement(activeButtons, pos);
    return shown && *shown ? (*shown)->GetComponent<MyCustomElementUI>() : nullptr;
}

void Glidereel_Scroll::RefreshSelectedPos() {
    if (auto* selected = SelectedElement()) selectedElementPos = selected->elementPos;
}

void Glidereel_Scroll::StartSelectRandom() {
    if (buttons.empty()) return;
    SelectRandom();
    previous = selectedElementID;
    // Recorded as already applied, so a later OnSelectionChange for the same element reports
    // nothing.
    previousSelectedButton = selectedElementID;
    ShowElementDataNow();
    StartSnap();
}

void Glidereel_Scroll::SelectRandom() {
    if (elements.empty()) return;
    // Every element can come first, the last one included.
    selectedElementID = engine::Random::Range(0, static_cast<int>(elements.size()));
    RefreshSelectedPos();
    ShowElementDataNow();
    StartSnap();
}

engine::Coroutine Glidereel_Scroll::IE_InitializeWithElement() {
    auto* start = selectedElementAtStart.Get();
    if (!start) {
        engine::Log::Warning("Carousel start element is gone");
        co_return;
    }
    selectedElementID = start->elementID;
    selectedElementPos = start->elementPos;
    RestartBackgroundChange();
    previous = selectedElementID;
    previousSelectedButton = selectedElementID;
    if (auto* data = start->myCustomData.Get()) {
        if (auto* text = elementTitle.Get()) text->SetText(data->levelData);
        if (auto* text = elementVersion.Get()) text->SetText("Version: " + data->versionData);
    }
    StartCoroutine(IE_FadeIn());
    StartSnap();
    co_return;
}

void Glidereel_Scroll::SelectButtonByID_Click(int elementID) {
    auto* entry = Glidereel_Utilities::TryGetElement(elements, elementID);
    if (!entry || !*entry) {
        engine::Log::Warning("Carousel selection outside the list ignored: " + std::to_string(elementID));
        return;
    }
    selectedElementID = elementID;
    selectedElementPos = (*entry)->elementPos;
    // Restarted even for the element already selected: a repeated click brings it back to the
    // centre, while OnSelectionChange then does nothing.
    RestartSnap();
    OnSelectionChange();
}

void Glidereel_Scroll::SelectDownOrLeftButton_Click() {
    if (!active || !PanelShown(panelImages.Get())) return;
    int shown = ShownCount();
    if (shown == 0) return;
    auto* selected = SelectedElement();
    MyCustomElementUI* next = nullptr;
    // With five shown, place 0 leads to 4 and place 3 to 2. A selection that is not shown also
    // leads to the last place.
    if (!IsShown(selected) || selected == ShownAt(0))
        next = ShownAt(shown - 1);
    else
        next = ShownAt(selectedElementPos - 1);
    if (!next) next = ShownAt(shown - 1);
    if (!next) return;
    selectedElementID = next->elementID;
    RestartSnap();
    OnSelectionChange();
}

void Glidereel_Scroll::SelectUpOrRightButton_Click() {
    if (!active || !PanelShown(panelImages.Get())) return;
    int shown = ShownCount();
    if (shown == 0) return;
    auto* selected = SelectedElement();
    MyCustomElementUI* next = nullptr;
    if (IsShown(selected)) {
        next = selected == ShownAt(shown - 1) ? ShownAt(0) : ShownAt(selectedElementPos + 1);
        if (!next) next = ShownAt(0);
    } else if (shown == 1) {
        next = ShownAt(0);
    } else {
        // The selected element is not shown, so the step goes on from the place it last held: from
        // 1 to place 2 of the present row.
        next = ShownAt(selectedElementPos + 1);
        if (!next) {
            auto* first = Glidereel_Utilities::TryGetElement(elements, 0);
            next = first ? first->Get() : nullptr;
        }
    }
    if (!next) return;
    selectedElementID = next->elementID;
    RestartSnap();
    OnSelectionChange();
}

void Glidereel_Scroll::OnSelectionChange() {
    // previousSelectedButton is the selection last applied, previous the one before it. Going from
    // 2 to 5 makes them 5 and 2, and ShowElementDataNow then fades 2 out and 5 in, so the shift
    // has to come before that call.
    if (previousSelectedButton == selectedElementID) return;
    previous = previousSelectedButton;
    previousSelectedButton = selectedElementID;
    RefreshSelectedPos();
    engine::Log::Info("Selection changed");
    ShowElementDataNow();
    if (onSelectionChanged) onSelectionChanged();
}

// ---- dragging and snapping

void Glidereel_Scroll::StartDrag() {
    // A running snap would write the row's position against the drag. It also has horizontal
    // dragging switched off, and once stopped it cannot switch it on again, so that is done here.
    StopSnap();
    SetDragging(true);
    updateVisibleObjects = true;
}

void Glidereel_Scroll::EndDrag() {
    active = true;
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Swiped", PropertyTable{{"Source", std::string("Homepage Level Carousel")}});
    LerpToNearestButton();
    updateVisibleObjects = false;
}

void Glidereel_Scroll::OnScroll() {
    ShowVisibleActiveButtons();
}

void Glidereel_Scroll::LerpToNearestButton() {
    auto* marker = center.Get();
    if (!marker || activeButtons.empty()) return;
    // Brings pending layout changes into the world positions before distances are measured from
    // them.
    engine::Canvas::ForceUpdateCanvases();
    minDistance = 2147483648.0f;
    bool found = false;
    engine::Vector3 target = marker->position();
    for (auto& shown : activeButtons) {
        auto* object = shown.Get();
        auto* element = object ? object->GetComponent<MyCustomElementUI>() : nullptr;
        if (!element) continue;
        engine::Vector3 at = object->transform()->position();
        float d = engine::Vector2(at.x - target.x, at.y - target.y).Magnitude();
        // Ties go to the later element.
        if (d <= minDistance) {
            minDistance = d;
            selectedElementID = element->elementID;
            selectedElementPos = element->elementPos;
            found = true;
        }
    }
    if (!found) return;
    RestartSnap();
    OnSelectionChange();
}

void Glidereel_Scroll::StartSnap() {
    // A list, because several snaps can run together: the random start begins one in SelectRandom
    // and another in StartSelectRandom, both towards the same element. Ids of finished snaps stay
    // until StopSnap.
    snaps_.push_back(StartCoroutine(IE_LerpToSelectedButton()));
}

void Glidereel_Scroll::RestartSnap() {
    StopSnap();
    StartSnap();
}

void Glidereel_Scroll::StopSnap() {
    for (uint64_t id : snaps_) StopCoroutine(id);
    snaps_.clear();
}

void Glidereel_Scroll::SetDragging(bool enabled) {
    auto* scroll = scrollRect.Get();
    if (!scroll) return;
    // Ends the inertia left from a drag, which would go on moving the row while the snap sets its
    // position.
    if (!enabled) scroll->StopMovement();
    scroll->horizontal = enabled;
}

void Glidereel_Scroll::SetRowX(engine::RectTransform* row, float x) {
    if (!row) return;
    engine::Vector2 at = row->anchoredPosition();
    row->SetAnchoredPosition({x, at.y});
}

bool Glidereel_Scroll::PanelShown(const engine::RectTransform* panel) const {
    // An element panel that is not assigned is the row itself, always there.
    return !panel || panel->gameObject()->activeInHierarchy();
}

engine::Coroutine Glidereel_Scroll::IE_LerpToSelectedButton() {
    SetDragging(false);
    int shown = ShownCount();
    centerButton = CenterIndexFor(shown);
    auto* selected = SelectedElement();
    if (!parentImagesList || !selected) {
        SetDragging(true);
        co_return;
    }
    const float step = elementsHorizontalSize + imagesSeparation;
    // How far the row must stand from 0 to centre the element. With a step of 340 and five shown,
    // place 4 gives 340 * (2 - 4) = -680. With four shown the centre lies between places 1 and 2,
    // so they get 170 and -170.
    float target = step * static_cast<float>(centerButton - selected->elementPos);
    if (shown % 2 == 0) target += step / 2;
    float initial = parentImagesList->anchoredPosition().x;
    float t = 0;
    while (true) {
        if (engine::Time::FrameCount() % 10 == 0) ShowVisibleActiveButtons();
        t += StepOf(transitionTime);
        // The sine slows the row towards the end: at half the time it has covered about 71% of the
        // way. On the last pass t can exceed 1, where the sine falls again, so the exact target is
        // written after the loop.
        SetRowX(parentImagesList.Get(), engine::Mathf::Lerp(initial, target, std::sin(t * kHalfPi)));
        co_await engine::WaitForEndOfFrame();
        if (t >= 1) break;
    }
    SetRowX(parentImagesList.Get(), target);
    SetDragging(true);
    ShowVisibleActiveButtons();
}

// ---- what the selection shows

void Glidereel_Scroll::ShowElementDataNow() {
    if (!active) return;
    StartCoroutine(IE_FadeOutPreviousButton());
    RestartBackgroundChange();
    if (auto* selected = SelectedElement())
        if (auto* data = selected->myCustomData.Get()) {
            if (auto* text = elementTitle.Get()) text->SetText(data->levelData);
            if (auto* text = elementVersion.Get()) text->SetText(data->versionData);
        }
    engine::Log::Info("Showing element data");
    StartCoroutine(IE_FadeIn());
}

engine::Coroutine Glidereel_Scroll::IE_FadeOutPreviousButton() {
    // Before the first selection previous is -1 and there is nothing to fade, so the coroutine is
    // an empty one.
    if (previous < 0) return {};
    return FadeElement(previous, kGrey, normalScale, kGrey);
}

engine::Coroutine Glidereel_Scroll::IE_FadeIn() {
    return FadeElement(selectedElementID, kWhite, selectedScale, kWhite);
}

engine::Coroutine Glidereel_Scroll::FadeElement(int index, engine::Color tint, engine::Vector3 scale,
                                                engine::Color textColor) {
    // The index is resolved once. Holding the element itself keeps the fade on the same one even
    // if UpdateAll hands out new IDs meanwhile.
    auto* entry = Glidereel_Utilities::TryGetElement(elements, index);
    engine::Ref<MyCustomElementUI> element = entry ? *entry : nullptr;
    if (!element) co_return;
    engine::Ref<engine::Image> picture = element->image;
    // Starts from the present look instead of assuming grey or white, since the element may be
    // part way through another fade.
    engine::Color fromTint = picture ? picture->color() : kWhite;
    engine::Vector3 fromScale = element->transform()->localScale();
    engine::Color fromText = element->title ? element->title->color() : kWhite;
    // Never cancelled: a fade started runs to its end even when the selection changes again.
    float t = 0;
    while (true) {
        t += StepOf(buttonsFadeTime);
        // The element can be destroyed between two frames.
        if (!element) co_return;
        if (auto* shown = picture.Get()) shown->SetColor(engine::Color::Lerp(fromTint, tint, t));
        element->transform()->SetLocalScale(engine::Vector3::Lerp(fromScale, scale, t));
        element->SetTextsColor(engine::Color::Lerp(fromText, textColor, t));
        co_await engine::WaitForEndOfFrame();
        if (t >= 1) break;
    }
}

void Glidereel_Scroll::RestartBackgroundChange() {
    // Two changes at once would both write the background's colour, so the earlier one is stopped
    // first; 0 means none was started yet.
    if (backgroundChange_) StopCoroutine(backgroundChange_);
    backgroundChange_ = StartCoroutine(ChangeBackgroundSprite());
}

engine::Coroutine Glidereel_Scroll::ChangeBackgroundSprite() {
    engine::Ref<engine::Image> background = backgroundImage;
    // Each half takes backgroundFadeTime: from the present opacity down to 0, then, with the new
    // sprite in place, up to 1. A change restarted at opacity 0.4 thus goes on from 0.4 and does
    // not flash up first.
    engine::Color from = background ? background->color() : kWhite;
    engine::Color to = from;
    to.a = 0;
    for (int half = 0; half < 2; ++half) {
        float time = 0;
        // With a fade time of 0 the test still lets one pass through, and share is then 1.
        while (time <= backgroundFadeTime) {
            time += engine::Time::UnscaledDeltaTime();
            float share = backgroundFadeTime > 0 ? time / backgroundFadeTime : 1.0f;
            if (auto* shown = background.Get()) shown->SetColor(engine::Color::Lerp(from, to, share));
            co_await engine::WaitForEndOfFrame();
        }
        if (half == 0) {
            // Awaited, so that an override that takes several frames finishes before the fade back
            // in begins.
            co_await SetBackgroundSprite();
            if (auto* shown = background.Get()) shown->SetColor(to);
            from = to;
            to.a = 1;
        }
    }
    if (auto* shown = background.Get()) shown->SetColor(to);
}

engine::Coroutine Glidereel_Scroll::SetBackgroundSprite() {
    if (auto* background = backgroundImage.Get()) {
        // Looked up at the moment of the swap, so the picture is that of the selection at that
        // time. Without a selected element or its image the sprite is cleared.
        auto* selected = SelectedElement();
        auto* picture = selected ? selected->image.Get() : nullptr;
        background->SetSprite(picture ? picture->sprite : nullptr);
    }
    co_await engine::NextFrame();
}

void Glidereel_Scroll::ShowVisibleActiveButtons() {
    for (auto& shown : activeButtons)
        if (auto* object = shown.Get())
            if (auto* visibility = object->GetComponent<ShowUIWhenIsVisible>()) visibility->UpdateNow();
}
