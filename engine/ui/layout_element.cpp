/*
 * Ties hand-set layout sizes and the content size fitter to the layout rebuild: a changed setting
 * queues the rectangle, and Fit sizes it to its minimum or preferred size one axis at a time.
 */
#include "engine/ui/layout_element.h"

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LayoutElement::SetDirty() {
    // Without a game object there is no rectangle to queue, so the setter just stores its value.
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void ContentSizeFitter::SetHorizontalFit(FitMode value) {
    if (value == horizontalFit_) return;
    horizontalFit_ = value;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode value) {
    if (value == verticalFit_) return;
    verticalFit_ = value;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::Fit(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rect = rectTransform();
    // An unconstrained axis keeps whatever size it already has.
    if (fit == FitMode::Unconstrained || !rect) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                         : LayoutUtility::GetPreferredSize(rect, axis);
    // The cast relies on RectTransform::Axis numbering horizontal as 0 and vertical as 1.
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine
