/*
 * Maps a value range to anchors and pointer positions back to values. Changes pass through Set,
 * which clamps, redraws and notifies; a drag arrives there through SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

void Slider::SetDirection(Direction value) {
    direction_ = value;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet the range still moves the handle: value 1
    // in 0 to 1 sits at the end, in 0 to 2 at the middle.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // The bounds are sorted first, so a minimum above the maximum still gives a usable range.
    float v = Mathf::Clamp(value, Mathf::Min(minValue_, maxValue_), Mathf::Max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, value));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        // The fill grows from the far end when reversed: n 0.25 spans 0.75 to 1 instead of 0 to
        // 0.25.
        if (reversed())
            RectTransform::Set(min, a, 1 - n);
        else
            RectTransform::Set(max, a, n);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        float at = reversed() ? 1 - n : n;
        RectTransform::Set(min, a, at);
        RectTransform::Set(max, a, at);
        handle->SetAnchors(min, max);
    }
}

// Measures along the parent of the handle, else of the fill, else the slider itself, since the
// anchors are fractions of that parent.
void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.Get()) area = handle->parentRect();
    if (!area)
        if (RectTransform* fill = fillRect.Get()) area = fill->parentRect();
    if (!area) area = rectTransform();
    if (!area) return;
    Rect r = area->rect();
    float size = RectTransform::Get(r.Size(), axis());
    if (size <= 0) return;
    Vector3 local = area->InverseTransformPoint({eventData.position.x, eventData.position.y, 0});
    // In an area 200 wide that starts at -100, local x 50 gives 0.75, or 0.25 when reversed.
    float along = (axis() == 0 ? local.x - r.x : local.y - r.y) / size;
    along = Mathf::Clamp01(along);
    SetNormalizedValue(reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

}  // namespace engine
