#pragma once
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points and UI rectangles. Screen-space canvases map their world
// coordinates to screen pixels (see Canvas), so the camera argument, kept for the callers'
// signatures, does not change the result for UI rectangles.
class RectTransformUtility {
public:
    // The screen point in the rectangle's local coordinates; false when the rectangle cannot be inverted.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // The screen point of a world point of a screen-space canvas.
    static Vector2 UIWorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
};

}  // namespace engine
