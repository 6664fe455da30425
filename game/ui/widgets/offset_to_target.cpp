/*
 * Moves a tooltip to a target point and shows or hides it together with its canvas sorting
 * override. With any of the three rectangles missing, the move is skipped but the switching still
 * happens.
 */
#include "game/ui/widgets/offset_to_target.h"

#include "engine/core/game_object.h"

void OffsetToTarget::ShowTooltip(bool show) {
    engine::RectTransform* dummy = positionDummy.Get();
    engine::RectTransform* tip = tooltip.Get();
    engine::RectTransform* point = pointPlace.Get();
    if (dummy && tip && point) {
        engine::Vector3 before = dummy->position();
        dummy->SetPosition(point->position());
        // With the dummy at (10, 0) and the point at (50, 20) the vector is (40, 20), so a tooltip
        // at (0, 30) goes to (40, 50). The tooltip keeps its distance from the dummy.
        engine::Vector3 moved = dummy->position() - before;
        tip->SetPosition(tip->position() + moved);
    }
    gameObject()->SetActive(show);
    if (auto* canvas = canvasOverrideSorting.Get()) canvas->overrideSorting = show;
}
