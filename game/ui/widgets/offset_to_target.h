#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// Places a tooltip by a point: a dummy is moved onto the point and the tooltip follows it by the
// same vector.
class OffsetToTarget : public engine::Component {
public:
    engine::Ref<engine::RectTransform> positionDummy;
    engine::Ref<engine::RectTransform> tooltip;
    engine::Ref<engine::RectTransform> pointPlace;
    engine::Ref<engine::Canvas> canvasOverrideSorting;

    void ShowTooltip(bool show);
};
