#pragma once
#include <memory>
#include <vector>

#include "engine/core/object_template.h"
#include "engine/input/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui/widgets/scroll_rect_pool_item.h"

// A vertical list that shows any number of records with a small, fixed pool of entries: when the
// list is scrolled near one end, the entry that left the view at the other end moves to this end
// with the next record, and the scroll position shifts back by one entry so that the movement
// looks continuous (also under the finger during a drag).
class ScrollRectInfinitePool : public engine::ScrollRect {
public:
    using Record = std::shared_ptr<const ScrollRectPoolItem::Data>;

    engine::PointerEventData beginDragData;  // the current drag's event (its latest position)
    engine::ObjectTemplate itemPref;         // template of an entry (its root carries the entry)
    std::vector<Record> itemsDatas;
    std::vector<engine::Ref<ScrollRectPoolItem>> entries;  // in on-screen (sibling) order
    engine::Ref<engine::RectTransform> scrollRectTrans;    // the visible area; none: own rectangle
    int maxInstancedEntries = 12;
    int topIdx = 0;  // record shown by the first entry
    float lastVerticalScrollPositionNormalized = 1;
    float verticalItemHeightNormalized = 0;

    bool IsDragging() const { return isDragging_; }

    // Replaces the records and rebuilds the pool from the top.
    void SetData(std::vector<Record> records);
    void Init();
    void GenerateEntries();
    // Follows the scroll position (subscribed while the list is shown); the argument is not used.
    void UpdateEntries(engine::Vector2 position);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // Carries an ongoing drag over a shift of the content between two points (world space) that
    // are one entry apart, so that the finger keeps its place on the list.
    void OfssetDrag(engine::Vector3 start, engine::Vector3 end);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Shifts the scroll position by one entry after `moved` changed ends (+1: it went to the bottom,
    // -1: to the top), keeping the velocity and carrying the drag over.
    void ShiftBy(int direction, ScrollRectPoolItem* moved, float position);
    void SortEntries();

    bool isDragging_ = false;
    engine::UIEvent<engine::Vector2>::Token valueChanged_ = 0;
};
