#pragma once
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// What a UI raycast found under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition;
    Vector3 worldPosition;
    int depth = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
};

// The state of one pointer (one mouse button or touch) as handlers receive it. Positions are
// screen pixels, origin bottom-left, y up.
class PointerEventData : public BaseEventData {
public:
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;  // since the previous event of this pointer
    Vector2 pressPosition;
    Vector2 scrollDelta;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press (and gets the release)
    Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    int clickCount = 0;
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    // The camera of the canvas that took the press (none for overlay canvases).
    Camera* pressEventCamera() const { return pressCamera_.lock().get(); }
    Camera* enterEventCamera() const { return enterCamera_.lock().get(); }
    void SetPressEventCamera(std::weak_ptr<Camera> camera) { pressCamera_ = std::move(camera); }
    void SetEnterEventCamera(std::weak_ptr<Camera> camera) { enterCamera_ = std::move(camera); }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }

private:
    std::weak_ptr<Camera> pressCamera_;
    std::weak_ptr<Camera> enterCamera_;
};

}  // namespace engine
