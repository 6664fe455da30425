#pragma once
#include <optional>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"

// A vertical scroll view over a two-column grid of cards that never scrolls freely: a swipe up or
// down moves the grid by exactly one row, after the cards of the affected row play their scroll
// animations ("LeftScrollUp", "RightScrollUp", "LeftScrollDown", "RightScrollDown").
class ScrollRectEx : public engine::ScrollRect {
public:
    engine::Vector2 beginDragPointerPosition;  // unit length
    engine::Vector2 endDragPointerPosition;    // unit length
    engine::Vector2 startPos, targetPos;
    float distance = 0;  // height of one row
    int scrollIndex = 0;  // top visible row
    // Row r holds cards 2r (left) and 2r + 1 (right); none until the list has filled after a show.
    std::optional<std::vector<engine::Ref<engine::Transform>>> cardsList;
    int direction = 0;
    bool isScrolling = false;
    float duration = 0.25f;
    float waitForAnimation = 0.15f;

    // Replace the scroll view's own dragging, which never starts.
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void DoScrollVertical();
    void Scroll(engine::Vector2 anchoredPos, float duration);
    engine::Coroutine DoMove(float duration);
    static engine::Vector2 EaseVector(float currentTime, engine::Vector2 startValue, engine::Vector2 changeInValue,
                                      float duration);
    engine::Coroutine WaitForListFillUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int CardCount() const;
    void PlayCard(int index, const char* state);
    engine::Coroutine ScrollAfter(float seconds);

    engine::Vector2 beginDragPosition_;  // the raw pointer position at drag begin
};
