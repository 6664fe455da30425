/*
 * Converts screen points into a rectangle's local plane, and derives the world point and the
 * containment test from that one conversion, so all three return false for a null rectangle or a
 * zero x or y scale.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/ui/rect_transform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
    if (!rect) return false;
    Vector3 scale = rect->lossyScale();
    // A zero scale flattens the axis, leaving no inverse; localPoint is then untouched.
    if (scale.x == 0 || scale.y == 0) return false;
    Vector3 local = rect->InverseTransformPoint({screenPoint.x, screenPoint.y, rect->position().z});
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Local z is set to 0 so that the point lies on the rectangle's plane.
    worldPoint = rect->TransformPoint({local.x, local.y, 0});
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect->rect();
    // All four edges count as inside, so adjoining rectangles both contain a point on their shared
    // edge.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace engine
