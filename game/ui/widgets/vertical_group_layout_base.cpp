/*
 * Places active children directly below one another, each by its own height and pivot.
 */
#include "game/ui/widgets/vertical_group_layout_base.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

void VerticalGroupLayoutBase::DoLayout() {
    auto* rect = engine::RectTransform::Of(transform());
    if (!rect) return;
    // Local y is 0 at the pivot: a height of 200 with pivot 0.5 puts the top at 100. A centred
    // child 40 high then lands at 80, and the next starts at 60.
    float y = rect->rect().height * (1 - rect->pivot().y);
    for (const auto& child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        auto* childRect = engine::RectTransform::Of(child->transform());
        if (!childRect) continue;
        float height = childRect->rect().height;
        engine::Vector3 position = childRect->localPosition();
        position.y = y - height * (1 - childRect->pivot().y);
        childRect->SetLocalPosition(position);
        y -= height;
    }
}
