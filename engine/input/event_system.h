#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer_event_data.h"
#include "engine/ui/ui_system.h"

namespace engine {

class App;
class GameObject;

// Pointer, key and text input of one app (App::Extension<EventSystem>()), delivered to the UI.
//
// Input is injected (by the front end or by tests) and processed in the input phase of the next
// frame, after the UI update. A press goes to the topmost graphic under the point that takes
// raycasts (canvas sorting, then sibling order; canvas groups that let raycasts through and masks
// are respected), handled by it or the nearest object above it; the release goes to the object
// that took the press, and a click follows when the release is over that same object and no drag
// started. A drag starts once the pointer moved pixelDragThreshold pixels from the press.
class EventSystem {
public:
    explicit EventSystem(App& app);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current app's event system (made on first use), none without an app.
    static EventSystem* Current();

    // --- injected input; each call queues steps, later frames take the ones marked as such
    void InjectPointerDown(Vector2 position, PointerButton button = PointerButton::Left);
    void InjectPointerMove(Vector2 position);
    void InjectPointerUp(Vector2 position, PointerButton button = PointerButton::Left);
    // Press and release at one point, in one frame.
    void InjectClick(Vector2 position, PointerButton button = PointerButton::Left);
    // Press at from, `steps` moves towards to (one a frame), release at to on the frame after.
    void InjectDrag(Vector2 from, Vector2 to, int steps = 8, PointerButton button = PointerButton::Left);
    void InjectScroll(Vector2 position, Vector2 delta);
    // A key press (down for one frame); also sent to the selected object.
    void InjectKey(KeyCode key);
    // Text typed into the selected object.
    void InjectText(std::string text);
    bool HasPendingInput() const { return !queue_.empty(); }

    // Takes the queued input that is due this frame (the frame's input phase calls it).
    void Process();

    // --- selection (the object keys and text go to)
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // --- input state of the current frame, for the Input facade
    bool GetKeyDown(KeyCode key) const;
    bool GetMouseButtonDown(int button) const {
        return InRange(button) && pressedThisFrame_[static_cast<size_t>(button)];
    }
    bool GetMouseButton(int button) const { return InRange(button) && held_[static_cast<size_t>(button)]; }
    bool GetMouseButtonUp(int button) const {
        return InRange(button) && releasedThisFrame_[static_cast<size_t>(button)];
    }
    Vector2 mousePosition() const { return mousePosition_; }
    // True when the last pointer position is over a UI graphic that takes raycasts.
    bool IsPointerOverGameObject();

    // The UI graphics under a screen point, topmost first.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);

    int pixelDragThreshold = 10;

private:
    enum class Kind { Down, Move, Up, Scroll, Key, Text };
    struct Step {
        Kind kind;
        Vector2 position;
        Vector2 delta;
        PointerButton button = PointerButton::Left;
        KeyCode key = KeyCode::None;
        std::string text;
        bool nextFrame = false;  // not in the same frame as the step before it
    };
    static bool InRange(int button) { return button >= 0 && button < 3; }
    void Enqueue(Step step);
    void Run(const Step& step);
    void Raycast(PointerEventData& data);
    void Press(PointerEventData& data);
    void Drag(PointerEventData& data);
    void Release(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* over);

    App& app_;
    std::deque<Step> queue_;
    std::array<PointerEventData, 3> pointers_;
    std::array<bool, 3> held_{};
    std::array<bool, 3> pressedThisFrame_{};
    std::array<bool, 3> releasedThisFrame_{};
    std::vector<KeyCode> keysDown_;
    Vector2 mousePosition_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::vector<UIRaycastHit> hits_;
};

}  // namespace engine
