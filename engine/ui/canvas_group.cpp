/*
 * Walks from an object up through its parents to work out what they impose on it: how far it is
 * faded, whether it can be used or hit, and which rectangle clips it. The three group queries
 * share one walk, which ends early at a group that ignores its parents. The mask query has a walk
 * of its own, which ends at a canvas that overrides sorting. Nothing is cached, so each call reads
 * the hierarchy as it stands and costs more the deeper the object lies.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Calls f for every enabled group that applies to the object, nearest first; f returns false to stop.
template <class F>
void ForEachGroup(const GameObject* object, F&& f) {
    for (const GameObject* at = object; at; at = at->parent())
        for (auto& c : at->components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c.get());
            if (!group || !group->enabled() || group->IsDestroyed()) continue;
            // The group is applied before its ignoreParentGroups is read, so a group that cuts off
            // its parents still counts itself.
            if (!f(*group) || group->ignoreParentGroups) return;
        }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    // The assigned value is also the answer to "go on?", so the first group that says no ends the
    // walk and leaves false as the result. With no group at all the answer stays true.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

Rect RectMask2D::ScreenRect() const {
    auto* rt = rectTransform();
    if (!rt) return {};
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    // A rotated rectangle gets the upright box around its four corners, so it can clip less than
    // its own outline.
    for (auto& c : corners) {
        xMin = Mathf::Min(xMin, c.x);
        xMax = Mathf::Max(xMax, c.x);
        yMin = Mathf::Min(yMin, c.y);
        yMax = Mathf::Max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

bool RectMask2D::ClipRectOf(const GameObject* object, Rect& clip) {
    bool clipped = false;
    for (const GameObject* at = object; at; at = at->parent()) {
        bool stop = false;
        for (auto& c : at->components()) {
            if (auto* mask = dynamic_cast<RectMask2D*>(c.get());
                mask && mask->enabled() && !mask->IsDestroyed()) {
                Rect r = mask->ScreenRect();
                if (!clipped) {
                    clip = r;
                    clipped = true;
                } else {
                    clip = Rect::MinMaxRect(
                        Mathf::Max(clip.XMin(), r.XMin()), Mathf::Max(clip.YMin(), r.YMin()),
                        Mathf::Min(clip.XMax(), r.XMax()), Mathf::Min(clip.YMax(), r.YMax()));
                }
            }
            // The flag is acted on only after the object's remaining components are seen, so a
            // mask on the same object as the canvas still clips, whatever their order.
            if (auto* canvas = dynamic_cast<Canvas*>(c.get());
                canvas && canvas->enabled() && canvas->overrideSorting)
                stop = true;
        }
        if (stop) break;
    }
    // Masks that do not overlap give a negative size: x ranges 0 to 100 and 150 to 200 intersect
    // as 150 to 100, width -50. Both sizes then become zero, and the result is still true, meaning
    // clipped.
    if (clipped && (clip.width < 0 || clip.height < 0)) clip = Rect(clip.x, clip.y, 0, 0);
    return clipped;
}

}  // namespace engine
