/*
 * Turns a queue of injected pointer, key and text steps into handler calls on UI objects. The
 * Inject methods only queue; Process, run in the app's input phase, takes the steps due this frame
 * and hands each to Run, which updates the pointer state and calls Raycast, Press, Drag or
 * Release. Each button has its own PointerEventData that carries the press, drag and click state
 * from one step to the next, so the order down, moves, up matters. Keys and text go to the
 * selected object instead of the one under the pointer. The Input functions at the end read the
 * per-frame state of the current app's system.
 */
#include "engine/input/event_system.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/input/event_handlers.h"
#include "engine/input/execute_events.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

EventSystem::EventSystem(App& app) : app_(app) {
    // The UI update is hooked first, so input meets this frame's layout.
    app.Extension<UISystem>();
    app.AddSystem(App::Phase::Input, [this](float, float) { Process(); });
    // The index in pointers_ equals the value of PointerButton, and Run relies on this when it
    // casts a button back to an index. The pointer ids come out as -1, -2 and -3.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        pointers_[i].button = static_cast<PointerButton>(i);
        pointers_[i].pointerId = -1 - static_cast<int>(i);
    }
}

EventSystem* EventSystem::Current() {
    App* app = App::Current();
    return app ? &app->Extension<EventSystem>() : nullptr;
}

// ---------------------------------------------------------------- injection

void EventSystem::Enqueue(Step step) {
    queue_.push_back(std::move(step));
}

void EventSystem::InjectPointerDown(Vector2 position, PointerButton button) {
    Enqueue({Kind::Down, position, {}, button, KeyCode::None, {}, false});
}
void EventSystem::InjectPointerMove(Vector2 position) {
    // The true marks the step as nextFrame: it waits for another frame if a step has already run
    // in this one.
    Enqueue({Kind::Move, position, {}, PointerButton::Left, KeyCode::None, {}, true});
}
void EventSystem::InjectPointerUp(Vector2 position, PointerButton button) {
    Enqueue({Kind::Up, position, {}, button, KeyCode::None, {}, false});
}
// Neither step is marked nextFrame, so both run in one frame. After it GetMouseButtonDown and
// GetMouseButtonUp are both true for that button while GetMouseButton is false.
void EventSystem::InjectClick(Vector2 position, PointerButton button) {
    InjectPointerDown(position, button);
    InjectPointerUp(position, button);
}
// With from x = 0, to x = 80 and 8 steps, the moves land at 10, 20 and so on up to 80. Press,
// eight moves and release then take ten frames. A step count below 1 becomes 1, so there is at
// least one move before the release.
void EventSystem::InjectDrag(Vector2 from, Vector2 to, int steps, PointerButton button) {
    if (steps < 1) steps = 1;
    InjectPointerDown(from, button);
    for (int i = 1; i <= steps; ++i)
        InjectPointerMove(
            Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Enqueue({Kind::Up, to, {}, button, KeyCode::None, {}, true});
}
void EventSystem::InjectScroll(Vector2 position, Vector2 delta) {
    Enqueue({Kind::Scroll, position, delta, PointerButton::Left, KeyCode::None, {}, false});
}
void EventSystem::InjectKey(KeyCode key) {
    Enqueue({Kind::Key, {}, {}, PointerButton::Left, key, {}, false});
}
void EventSystem::InjectText(std::string text) {
    Enqueue({Kind::Text, {}, {}, PointerButton::Left, KeyCode::None, std::move(text), false});
}

// ---------------------------------------------------------------- processing

void EventSystem::Process() {
    // These hold for one frame only, so they are emptied even when the queue has nothing to run.
    // held_ is left alone because it lasts from press to release.
    pressedThisFrame_ = {};
    releasedThisFrame_ = {};
    keysDown_.clear();
    bool ranOne = false;
    while (!queue_.empty()) {
        // A marked step stops the loop only if something ran before it. As the first step of a
        // frame it always runs, so the queue cannot stall on it.
        if (queue_.front().nextFrame && ranOne) break;
        // The step leaves the queue before it runs, so input injected by a handler lines up behind
        // the remaining steps.
        Step step = std::move(queue_.front());
        queue_.pop_front();
        Run(step);
        ranOne = true;
    }
}

void EventSystem::Run(const Step& step) {
    switch (step.kind) {
        case Kind::Down: {
            auto b = static_cast<size_t>(step.button);
            PointerEventData& d = pointers_[b];
            // The delta must be taken before the position is overwritten.
            d.delta = step.position - d.position;
            d.position = step.position;
            mousePosition_ = step.position;
            held_[b] = true;
            pressedThisFrame_[b] = true;
            Press(d);
            break;
        }
        case Kind::Move:
            mousePosition_ = step.position;
            // All pointers follow the move, so the next delta of a button that is up starts from
            // here; only held buttons raycast and drag.
            for (size_t b = 0; b < pointers_.size(); ++b) {
                PointerEventData& d = pointers_[b];
                d.delta = step.position - d.position;
                d.position = step.position;
                if (held_[b]) {
                    Raycast(d);
                    Drag(d);
                }
            }
            break;
        case Kind::Up: {
            auto b = static_cast<size_t>(step.button);
            PointerEventData& d = pointers_[b];
            d.delta = step.position - d.position;
            d.position = step.position;
            mousePosition_ = step.position;
            // A release without a press still moves the pointer but sends no events.
            if (!held_[b]) break;
            Raycast(d);
            // A release away from the last position counts as a final move. Press at (0,0) and
            // release at (30,0) with no move between, and the drag begins, moves and ends within
            // this step.
            if (d.delta.SqrMagnitude() > 0) Drag(d);
            held_[b] = false;
            releasedThisFrame_[b] = true;
            Release(d);
            break;
        }
        case Kind::Scroll: {
            // A local event keeps scrolling from disturbing the press and drag state of the
            // buttons; mousePosition_ is not changed either.
            PointerEventData d;
            d.position = step.position;
            d.scrollDelta = step.delta;
            Raycast(d);
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.Get(),
                                                            [&](IScrollHandler& h) { h.OnScroll(d); });
            break;
        }
        case Kind::Key:
            // Recorded before the handler runs and whether or not anything is selected, so
            // GetKeyDown sees every key step.
            keysDown_.push_back(step.key);
            ExecuteEvents::Execute<ITextInputHandler>(selected_.Get(),
                                                      [&](ITextInputHandler& h) { h.OnKey(step.key); });
            break;
        case Kind::Text:
            ExecuteEvents::Execute<ITextInputHandler>(
                selected_.Get(), [&](ITextInputHandler& h) { h.OnTextInput(step.text); });
            break;
    }
}

void EventSystem::Raycast(PointerEventData& data) {
    // Cleared first, so a miss leaves no object from the previous raycast.
    data.pointerCurrentRaycast = RaycastResult{};
    UISystem& ui = app_.Extension<UISystem>();
    UIRaycastHit hit;
    if (!ui.Raycast(data.position, hit)) return;
    data.pointerCurrentRaycast.gameObject = hit.gameObject;
    data.pointerCurrentRaycast.screenPosition = data.position;
    data.pointerCurrentRaycast.worldPosition = {data.position.x, data.position.y, 0};
    data.pointerCurrentRaycast.depth = hit.depth;
    if (hit.canvas && hit.canvas->rootCanvas()->renderMode == Canvas::RenderMode::ScreenSpaceCamera)
        data.SetEnterEventCamera(hit.canvas->rootCanvas()->worldCamera.Weak());
    else
        data.SetEnterEventCamera({});
}

void EventSystem::Press(PointerEventData& d) {
    d.used = false;
    Raycast(d);
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.SetPressEventCamera({});
    if (over)
        if (Canvas* canvas = Canvas::FindEnclosing(over);
            canvas && canvas->rootCanvas()->renderMode == Canvas::RenderMode::ScreenSpaceCamera)
            d.SetPressEventCamera(canvas->rootCanvas()->worldCamera.Weak());
    // Done before OnPointerDown, so a selection made by that handler is not undone here.
    DeselectIfSelectionChanged(over);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no down handler, the nearest click handler takes the press, which lets Release match it
    // and send the click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    double now = Time::RealTime();
    // Counts presses on one object, each less than 0.3 s after the one before. Presses at 1.0, 1.2
    // and 1.4 s give 1, 2 and 3, since clickTime moves with every press.
    if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < 0.3)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.lastPress = pressed;
    // Looked up separately from the press, so the two can be different objects, such as a button
    // inside a scrolling list.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    // Squared lengths are compared to avoid a root. With a threshold of 10, a move of (6,8) gives
    // 36 + 64 = 100 and just starts the drag. A handler that clears useDragThreshold makes it
    // start on the first move.
    float threshold = static_cast<float>(pixelDragThreshold);
    if (!d.dragging &&
        (!d.useDragThreshold || (d.pressPosition - d.position).SqrMagnitude() >= threshold * threshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging) return;
    // Once a drag runs, a different object that took the press gets its OnPointerUp now and loses
    // the click. Clearing pointerPress keeps Release from sending it a second one. If one object
    // takes both, the press stays in place.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Read again because the handlers called above receive d and can change it.
    if (GameObject* still = d.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Relies on Run having raycast at the release point. The order is up, then click or drop, then end
// of drag; pointerDrag and dragging stay set until the end so that the drop and end handlers can
// read them.
void EventSystem::Release(PointerEventData& d) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed = d.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Both sides are compared as handlers, not as raw hits: pressing a button's label and
    // releasing on its icon still clicks the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    else if (d.pointerDrag && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    if (d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.Reset();
}

// Compares the nearest select handler, so pressing a child of the selected object keeps the
// selection.
void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // selecting_ makes calls from within OnDeselect or OnSelect do nothing, which prevents
    // recursion.
    if (selecting_ || object == selected_.Get()) return;
    selecting_ = true;
    BaseEventData data;
    GameObject* previous = selected_.Get();
    // Set before the handlers run, so OnDeselect already sees the new selection.
    selected_ = object;
    ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

bool EventSystem::GetKeyDown(KeyCode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

bool EventSystem::IsPointerOverGameObject() {
    UIRaycastHit hit;
    return app_.Extension<UISystem>().Raycast(mousePosition_, hit);
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    results.clear();
    // hits_ is a member so that its storage is reused between calls; results keeps the order of
    // the hits.
    app_.Extension<UISystem>().RaycastAll(screenPosition, hits_);
    for (const auto& hit : hits_) {
        RaycastResult r;
        r.gameObject = hit.gameObject;
        r.screenPosition = screenPosition;
        r.worldPosition = {screenPosition.x, screenPosition.y, 0};
        r.depth = hit.depth;
        results.push_back(r);
    }
}

// ---------------------------------------------------------------- facade

namespace {
EventSystem* Events() {
    return EventSystem::Current();
}
}  // namespace

// Without a current app, the queries here answer false and the position is a default Vector2.
bool Input::GetKeyDown(KeyCode key) {
    return Events() && Events()->GetKeyDown(key);
}
bool Input::GetMouseButtonDown(int button) {
    return Events() && Events()->GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    return Events() && Events()->GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Events() && Events()->GetMouseButtonUp(button);
}
Vector2 Input::mousePosition() {
    return Events() ? Events()->mousePosition() : Vector2{};
}

}  // namespace engine
