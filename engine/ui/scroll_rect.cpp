/*
 * Scrolls a content rectangle under a view by drag, wheel, inertia and spring-back. The pointer
 * handlers set the content's position and the drag state; LateUpdate then applies velocity and
 * springs, measures the drag speed and raises the change event. Limits are worked out from
 * viewBounds_ and contentBounds_, both in the view's local space, so UpdateBounds must run before
 * CalculateOffset is used.
 */
#include "engine/ui/scroll_rect.h"

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {
// One step of a critically damped spring; velocity carries over between calls. decay approximates
// exp(-x): smoothTime 0.1 and deltaTime 0.02 give x 0.4 and decay about 0.67, so from rest at 0
// with target 50 the output is about 3.1. deltaTime must not be 0, because the overshoot branch
// divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when output has passed the target from either side; it then lands on the target with
    // velocity 0.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        velocity = (output - original) / deltaTime;
    }
    return output;
}
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector3& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void ScrollRect::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

void ScrollRect::OnEnable() {
    // Without a previous state the next LateUpdate records a baseline and raises no event.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

// Box around the content's four corners in view space, so rotated or scaled content is still
// measured along the view's axes.
Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform* c = content.Get();
    RectTransform* view = viewRect();
    if (!c || !view) return {};
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    Vector3 lo = view->InverseTransformPoint(corners[0]), hi = lo;
    for (const auto& corner : corners) {
        Vector3 p = view->InverseTransformPoint(corner);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    Rect r = view->rect();
    viewBounds_ = Bounds({r.Center().x, r.Center().y, 0}, {r.width, r.height, 0});
    contentBounds_ = ContentBoundsInView();
    RectTransform* c = content.Get();
    if (!c) return;
    // Content smaller than the view is padded to the view's size, growing away from its pivot.
    Vector3 size = contentBounds_.Size(), centre = contentBounds_.center;
    Vector2 pivot = c->pivot();
    Vector3 excess = viewBounds_.Size() - size;
    // With a view 300 wide and content from 0 to 100 with pivot.x 0, excess is 200 and the centre
    // moves from 50 to 150, so the left edge stays at 0.
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.Size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.Size().y;
    }
    contentBounds_.SetSize(size);
    contentBounds_.center = centre;
}

// Correction that returns the content to the view's edge after a move by delta. For a view 0 to
// 100 and content -20 to 180, delta 50 puts the left edge at 30 and gives -30; delta -150 puts the
// right edge at 30 and gives 70. The padding in UpdateBounds keeps both edges of an axis from
// being inside the view at once.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector3 min = contentBounds_.Min(), max = contentBounds_.Max();
    Vector3 viewMin = viewBounds_.Min(), viewMax = viewBounds_.Max();
    if (horizontal) {
        float maxOffset = viewMax.x - (max.x + delta.x);
        float minOffset = viewMin.x - (min.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = viewMax.y - (max.y + delta.y);
        float minOffset = viewMin.y - (min.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Damps an overshoot so that it approaches viewSize as a limit: 100 past the edge of a 200 view
// gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // An axis that is switched off keeps its current coordinate.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position.x != now.x || position.y != now.y) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActive() || !content) return;
    UpdateBounds();
    pointerStartLocalCursor_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventData.pressEventCamera(), pointerStartLocalCursor_);
    // OnDrag measures the whole movement from these two start points, so errors don't add up from
    // event to event.
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !IsActive() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content on the edge; elastic movement then gives back the damped part of the
    // overshoot, on the outer side because offset points inwards.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive() || !content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1;
    if (vertical && !horizontal) {
        // With one axis enabled the larger delta drives it, so a sideways wheel still scrolls a
        // vertical list.
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here, and LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    Canvas::ForceUpdateCanvases();
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vector2::Zero() || velocity_ != Vector2::Zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                // In a frame with a wheel event the spring is three times slower, so it works less
                // against the wheel.
                float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
                float now = Get(c->anchoredPosition(), axis);
                At(position, axis) = SmoothDamp(now, now + At(offset, axis), speed, smoothTime, dt);
                if (Mathf::Abs(speed) < 1) speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                // The power of dt makes the decay independent of frame rate: at 0.135 a velocity
                // of 1000 is 135 after one second. Below 1 it snaps to 0 so that the coasting
                // ends.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (Mathf::Abs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Must run before UpdatePrevData overwrites prevPosition_. The blend takes 20% of the fresh
    // speed at dt 0.02, which evens out jitter in the velocity used after release.
    if (dt > 0 && dragging_ && inertia) {
        Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
    }
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        c->anchoredPosition() != prevPosition_) {
        // The state is stored after the handlers have run, so a move made by a handler becomes the
        // new baseline and raises no second event.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition() : Vector2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float content = contentBounds_.Size().x, view = viewBounds_.Size().x;
    // Content that fits has no scroll range to divide by. Otherwise a view 0 to 100 over content
    // -50 to 250 gives 50 / 200 = 0.25.
    if (content <= view || Mathf::Approximately(content, view))
        return viewBounds_.Min().x > contentBounds_.Min().x ? 1 : 0;
    return (viewBounds_.Min().x - contentBounds_.Min().x) / (content - view);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float content = contentBounds_.Size().y, view = viewBounds_.Size().y;
    if (content <= view || Mathf::Approximately(content, view))
        return viewBounds_.Min().y > contentBounds_.Min().y ? 1 : 0;
    return (viewBounds_.Min().y - contentBounds_.Min().y) / (content - view);
}

Vector2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Inverse of the two getters: 0.25 with 200 hidden places the content's lower edge 50 before the
// view's. It writes the position directly, so it also moves an axis that is switched off, and it
// clears that axis's velocity so that inertia doesn't carry the content on. value is not clamped.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Canvas::ForceUpdateCanvases();
    UpdateBounds();
    float hidden = At(contentBounds_.Size(), axis) - At(viewBounds_.Size(), axis);
    float contentMinWanted = At(viewBounds_.Min(), axis) - value * hidden;
    float shift = contentMinWanted - At(contentBounds_.Min(), axis);
    if (Mathf::Abs(shift) > 0.01f) {
        Vector2 position = c->anchoredPosition();
        At(position, axis) += shift;
        c->SetAnchoredPosition(position);
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

}  // namespace engine
