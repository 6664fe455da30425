/*
 * Fits a child turned by a quarter to its parent by swapping width and height through anchors.
 * Awake stores the rectangle first, as FitParent reads it, and later size changes ask for a new
 * layout pass.
 */
#include "game/ui/widgets/rotation_fitter.h"

#include "engine/ui/layout_rebuilder.h"

void RotationFitter::Awake() {
    rectTransform_ = rectTransform();
    FitParent();
}

void RotationFitter::OnEnable() {
    if (auto* rect = rectTransform_.Get()) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void RotationFitter::OnRectTransformDimensionsChange() {
    // The parent's shape decides the anchors: fit again at the next layout pass.
    if (auto* rect = rectTransform_.Get(); rect && isActiveAndEnabled())
        engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void RotationFitter::FitParent() {
    engine::RectTransform* rect = rectTransform_.Get();
    engine::RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!parent) return;
    engine::Rect p = parent->rect();
    // An empty parent has no usable aspect and would cause a division by zero.
    if (p.width <= 0 || p.height <= 0) return;
    float a = p.width / p.height;
    // For a 200 by 100 parent a is 2 and b is 0.25: x anchors 0.25 to 0.75 give width 100, y
    // anchors -0.5 to 1.5 give height 200.
    float b = 0.5f / a;
    rect->SetPlacement({0.5f - b, 0.5f - a / 2}, {0.5f + b, 0.5f + a / 2}, {0, 0}, {0, 0});
}
