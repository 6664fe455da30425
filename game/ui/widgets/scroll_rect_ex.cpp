/*
 * Turns each finished swipe into a step of one row. After a show, a coroutine waits for cards to
 * appear, caches them and measures the row height. OnEndDrag picks the direction, starts the card
 * animations and sets isScrolling, which blocks further swipes until the move ends and scrollIndex
 * is updated. An upward swipe lets the animation run before the grid moves, while a downward one
 * moves at once.
 */
#include "game/ui/widgets/scroll_rect_ex.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
}  // namespace

void ScrollRectEx::OnEnable() {
    ScrollRect::OnEnable();
    StartCoroutine(WaitForListFillUp());
}

void ScrollRectEx::OnDisable() {
    ScrollRect::OnDisable();
    cardsList.reset();
}

int ScrollRectEx::CardCount() const {
    auto* grid = content.Get();
    return grid ? static_cast<int>(grid->gameObject()->children().size()) : 0;
}

engine::Coroutine ScrollRectEx::WaitForListFillUp() {
    while (CardCount() < 1) co_await engine::WaitForEndOfFrame();
    if (!cardsList) cardsList.emplace();
    for (auto& child : content->gameObject()->children()) cardsList->emplace_back(child->transform());
    if (CardCount() > 4) {
        // Cards 0 and 2 are the left cards of the first two rows, so the gap between them is a
        // full row step, spacing included: local y of -60 and -180 gives 120.
        engine::Vector3 a = (*cardsList)[0]->localPosition(), b = (*cardsList)[2]->localPosition();
        distance = engine::Vector2(a.x - b.x, a.y - b.y).Magnitude();
    }
    isScrolling = false;
}

void ScrollRectEx::OnBeginDrag(engine::PointerEventData& eventData) {
    if (CardCount() < 5) return;
    // The raw position is kept because a normalised one loses the distance: (100, 200) and (200,
    // 400) normalise to the same vector.
    beginDragPosition_ = eventData.position;
    beginDragPointerPosition = eventData.position.Normalized();
}

void ScrollRectEx::OnEndDrag(engine::PointerEventData& eventData) {
    if (CardCount() < 5 || isScrolling) return;
    endDragPointerPosition = eventData.position.Normalized();
    // The direction is that of the finger's movement, wherever on the screen it happened.
    bool towardsEarlierRows = eventData.position.y - beginDragPosition_.y < 0;
    if (towardsEarlierRows) {
        if (scrollIndex == 0) return;
        // The row coming back into view is scrollIndex - 1; at scrollIndex 1 that is cards 0 and
        // 1.
        PlayCard(2 * scrollIndex - 2, "LeftScrollDown");
        PlayCard(2 * scrollIndex - 1, "RightScrollDown");
        direction = -1;
        isScrolling = true;
        DoScrollVertical();
    } else {
        // Rows are rounded up for an odd card: 5 cards make 3 rows, so scrolling stops at
        // scrollIndex 1.
        if ((CardCount() + 1) / 2 == scrollIndex + 2) return;  // the last two rows are showing
        PlayCard(2 * scrollIndex, "LeftScrollUp");
        PlayCard(2 * scrollIndex + 1, "RightScrollUp");
        direction = 1;
        isScrolling = true;
        StartCoroutine(ScrollAfter(waitForAnimation));
    }
}

void ScrollRectEx::PlayCard(int index, const char* state) {
    // The cache is empty until WaitForListFillUp has filled it, so an earlier swipe finds no card
    // to animate.
    if (!cardsList || index < 0 || index >= static_cast<int>(cardsList->size())) return;
    auto* card = (*cardsList)[static_cast<size_t>(index)].Get();
    if (!card) return;
    auto* animator = card->GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Warning("Card without an animator cannot play " + std::string(state) + ": " + card->name());
        return;
    }
    animator->SetEnabled(true);
    animator->Play(state);
}

engine::Coroutine ScrollRectEx::ScrollAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    DoScrollVertical();
}

void ScrollRectEx::DoScrollVertical() {
    auto* grid = content.Get();
    if (!grid) {
        // No DoMove will run to clear the flag, so it is released here; otherwise every later
        // swipe would be ignored.
        isScrolling = false;
        return;
    }
    Scroll(grid->anchoredPosition() + engine::Vector2{0, distance * static_cast<float>(direction)}, duration);
    UpdateBounds();
}

void ScrollRectEx::Scroll(engine::Vector2 anchoredPos, float stepDuration) {
    startPos = content ? content->anchoredPosition() : engine::Vector2{};
    targetPos = anchoredPos;
    // An earlier move must not go on writing the position alongside the new one.
    StopAllCoroutines();
    StartCoroutine(DoMove(stepDuration));
}

engine::Coroutine ScrollRectEx::DoMove(float stepDuration) {
    engine::Vector2 offset = targetPos - startPos;
    float time = 0;
    while (time < stepDuration) {
        time += engine::Time::DeltaTime();
        if (content) content->SetAnchoredPosition(EaseVector(time, startPos, offset, stepDuration));
        co_await engine::NextFrame();
    }
    // The last step usually overshoots stepDuration, so the exact target is set; small errors
    // would otherwise add up row after row.
    if (content) content->SetAnchoredPosition(targetPos);
    isScrolling = false;
    scrollIndex += direction;
}

engine::Vector2 ScrollRectEx::EaseVector(float currentTime, engine::Vector2 startValue, engine::Vector2 changeInValue,
                                         float duration) {
    float share = duration > 0 ? currentTime / duration : 1.0f;
    // A quarter sine wave starts fast and slows down: at half the time, sin(45°) puts the content
    // about 71% of the way.
    return startValue + changeInValue * std::sin(share * kHalfPi);
}
