/*
 * Shows a long list of records through a few recycled entries. Init returns to the top, fills the
 * pool and measures an entry; after that, scroll events drive UpdateEntries, which compares the
 * position with the last one to find the direction. Near an end it moves one entry to the other
 * side, gives it the next record and lets ShiftBy correct the position and any running drag. The
 * entries must stay in sibling order, with topIdx naming the record of the first, because record
 * indices are computed from both.
 */
#include "game/ui/widgets/scroll_rect_infinite_pool.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform_utility.h"

namespace {
// A UI world point as a screen point: screen-space canvases are placed in pixels already.
engine::Vector2 ToScreen(const engine::RectTransform* within, const engine::Camera* camera, engine::Vector3 point) {
    const engine::Canvas* canvas = within ? engine::Canvas::FindEnclosing(within->gameObject()) : nullptr;
    bool worldSpace = canvas && canvas->rootCanvas()->renderMode == engine::Canvas::RenderMode::WorldSpace;
    // Only a world-space canvas needs the camera's projection; without a camera the point is
    // converted like that of a screen-space canvas.
    if (worldSpace && camera) {
        engine::Vector3 p = camera->WorldToScreenPoint(point);
        return {p.x, p.y};
    }
    return engine::RectTransformUtility::UIWorldToScreenPoint(point);
}
}  // namespace

void ScrollRectInfinitePool::OnEnable() {
    ScrollRect::OnEnable();
    if (!scrollRectTrans) scrollRectTrans = rectTransform();
    // The listener holds a reference that it checks on each call, not a bare this, so a call after
    // the list is gone does nothing.
    engine::Ref<ScrollRectInfinitePool> self(this);
    valueChanged_ = onValueChanged.AddListener([self](engine::Vector2 position) {
        if (auto* list = self.Get()) list->UpdateEntries(position);
    });
    Init();
}

void ScrollRectInfinitePool::OnDisable() {
    ScrollRect::OnDisable();
    // A drag cut short by hiding may get no end event, and a flag left set would make later shifts
    // re-anchor a drag that is over.
    isDragging_ = false;
    if (valueChanged_) onValueChanged.RemoveListener(valueChanged_);
    valueChanged_ = 0;
}

void ScrollRectInfinitePool::SetData(std::vector<Record> records) {
    itemsDatas = std::move(records);
    Init();
}

void ScrollRectInfinitePool::Init() {
    topIdx = 0;
    SetVerticalNormalizedPosition(1);
    // Read back after the jump to the top, so that the jump itself is not taken for a scroll
    // movement.
    lastVerticalScrollPositionNormalized = verticalNormalizedPosition();
    GenerateEntries();
    UpdateEntries({});
}

void ScrollRectInfinitePool::GenerateEntries() {
    auto* list = content.Get();
    if (!list) return;
    std::erase_if(entries, [](const engine::Ref<ScrollRectPoolItem>& e) { return !e; });
    // The pool never outgrows the records: a limit of 12 with 5 records gives 5 entries, and a
    // negative limit gives none.
    const size_t wanted = std::min(static_cast<size_t>(std::max(0, maxInstancedEntries)), itemsDatas.size());
    bool changed = false;
    while (entries.size() < wanted) {
        engine::GameObject* made = itemPref ? engine::Instantiate(itemPref, list->gameObject()) : nullptr;
        auto* item = made ? made->GetComponent<ScrollRectPoolItem>() : nullptr;
        if (!item) {
            engine::Log::Warning("Recycling list entry template without an entry");
            // The instance is already a child of the content, so it is removed at once, before the
            // layout can count it.
            if (made) engine::DestroyImmediate(made);
            break;
        }
        entries.emplace_back(item);
        changed = true;
    }
    while (entries.size() > wanted) {
        engine::GameObject* surplus = entries.back()->gameObject();
        entries.pop_back();
        // Out of the layout now; the object goes at the end of the frame.
        surplus->SetActive(false);
        engine::Destroy(surplus);
        changed = true;
    }
    // UpdateEntries reads the entry and content heights right after this in Init, so they have to
    // be current.
    if (changed) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    for (size_t i = 0; i < entries.size(); ++i)
        if (itemsDatas[i]) entries[i]->SetData(*itemsDatas[i]);
}

void ScrollRectInfinitePool::UpdateEntries(engine::Vector2) {
    auto* list = content.Get();
    auto* view = scrollRectTrans.Get();
    if (entries.empty() || !view || !list) return;
    auto* first = entries.front().Get();
    if (!first || !first->rt) return;

    const float p = verticalNormalizedPosition();
    float& last = lastVerticalScrollPositionNormalized;
    float& h = verticalItemHeightNormalized;
    if (h <= 0 || std::isinf(h)) {
        // Normalised position 1 is the top and 0 the bottom, so one entry's share is its height
        // over the scrollable height. With 12 entries of 100 in a view of 400, that is 100 / 800 =
        // 0.125. As h is a reference, the result lands in the field.
        float scrollable = list->rect().height - view->rect().height;
        // A list that fits its view never scrolls: nothing to recycle.
        h = scrollable > 0 ? first->rt->rect().height / scrollable : 0;
        if (h <= 0) {
            last = p;
            return;
        }
    }
    const int count = static_cast<int>(entries.size());
    const int records = static_cast<int>(itemsDatas.size());
    const float eps = engine::Mathf::Epsilon;

    // Scrolling down, with less than two entry heights left below and a record still to show. With
    // 12 entries, 20 records and topIdx 0, record 11 is the last on show; topIdx becomes 1 and the
    // moved entry gets record 1 + 12 - 1 = 12.
    if (last > p + eps && p < 2 * h && topIdx + count - 1 < records - 1) {
        ++topIdx;
        ScrollRectPoolItem* moved = first;
        moved->transform()->SetAsLastSibling();
        // ShiftBy reads the entry's corners, which must already be those of its new place.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
        if (auto& record = itemsDatas[static_cast<size_t>(topIdx + count - 1)]) moved->SetData(*record);
        ShiftBy(+1, moved, p);
    } else if (p > last + eps && p > 1 - 2 * h) {
        if (topIdx <= 0) {
            // Record 0 is already on show, so only the position is remembered.
            last = p;
        } else {
            --topIdx;
            ScrollRectPoolItem* moved = entries.back().Get();
            if (moved) {
                moved->transform()->SetAsFirstSibling();
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
                if (auto& record = itemsDatas[static_cast<size_t>(topIdx)]) moved->SetData(*record);
                ShiftBy(-1, moved, p);
            }
        }
    } else {
        last = p;
    }
    // Moving a sibling does not reorder the vector, yet the next call relies on front() and back()
    // being the top and bottom entries.
    SortEntries();
}

void ScrollRectInfinitePool::ShiftBy(int direction, ScrollRectPoolItem* moved, float position) {
    const float h = verticalItemHeightNormalized;
    // The drag is re-anchored before the content moves: one entry height along the shift, so the
    // content stays under the finger afterwards.
    if (moved && moved->rt) {
        std::array<engine::Vector3, 4> corners;
        moved->rt->GetWorldCorners(corners);
        const engine::Vector3 bottom = corners[0], top = corners[1];
        // The drag start goes up by one entry when the content is about to go down by one, and the
        // reverse, so the distance dragged since the start matches the shifted content.
        if (direction > 0)
            OfssetDrag(bottom, top);
        else
            OfssetDrag(top, bottom);
    }
    // Saved and restored around the jump, so that a fling carries on at the same speed.
    engine::Vector2 keep = velocity();
    SetVerticalNormalizedPosition(position + static_cast<float>(direction) * h);
    SetVelocity(keep);
    // Moved by the same step instead of being set to the new position, which keeps the difference
    // that tells the scroll direction.
    lastVerticalScrollPositionNormalized += static_cast<float>(direction) * h;
}

void ScrollRectInfinitePool::SortEntries() {
    std::erase_if(entries, [](const engine::Ref<ScrollRectPoolItem>& e) { return !e; });
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a->gameObject()->GetSiblingIndex() < b->gameObject()->GetSiblingIndex();
    });
}

void ScrollRectInfinitePool::OfssetDrag(engine::Vector3 start, engine::Vector3 end) {
    if (!isDragging_) return;
    // Corners that coincide, as for an entry without height, give no shift to carry over.
    if ((end - start).SqrMagnitude() < 1e-10f) return;
    const engine::Camera* camera = beginDragData.pressEventCamera();
    engine::Vector2 from = ToScreen(rectTransform(), camera, start);
    engine::Vector2 to = ToScreen(rectTransform(), camera, end);
    beginDragData.position = beginDragData.position + (to - from);
    // Begins the drag again in the base class from the shifted position; calling this class's own
    // override would copy the event onto itself.
    ScrollRect::OnBeginDrag(beginDragData);
}

void ScrollRectInfinitePool::OnBeginDrag(engine::PointerEventData& eventData) {
    beginDragData = eventData;
    isDragging_ = true;
    ScrollRect::OnBeginDrag(eventData);
}

void ScrollRectInfinitePool::OnDrag(engine::PointerEventData& eventData) {
    // Keeps the stored event at the finger's latest position, from which OfssetDrag starts the
    // drag again.
    beginDragData.position = eventData.position;
    ScrollRect::OnDrag(eventData);
}

void ScrollRectInfinitePool::OnEndDrag(engine::PointerEventData& eventData) {
    isDragging_ = false;
    ScrollRect::OnEndDrag(eventData);
}
