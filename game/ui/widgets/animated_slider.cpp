/*
 * Sizes a bar to a share of its parent's width, at once or over time. StartAnimateFill runs one
 * coroutine that waits out the delay and then calls SetFill each frame; disabling the object stops
 * it.
 */
#include "game/ui/widgets/animated_slider.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"

void AnimatedSlider::SetFill(float fill) {
    if (!rt) {
        rt = rectTransform();
        if (rt) parentRt = rt->parentRect();
    }
    engine::RectTransform* rect = rt.Get();
    if (!rect) return;
    rect->SetAnchors({0, 0}, {fill, 1});
    float parentWidth = parentRt ? parentRt->rect().width : 0;
    // Matches the width to the anchors: a fill of 0.25 in a parent 200 wide gives 50.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, parentWidth * fill);
}

void AnimatedSlider::StartAnimateFill(float startFill, float endFill, float seconds, float delay) {
    // The handle is not cleared when a fill finishes, so inProgress must be tested too.
    if (fillTask_ != 0 && inProgress) return;
    fillTask_ = StartCoroutine(AnimateFill(startFill, endFill, seconds, delay));
}

engine::Coroutine AnimatedSlider::AnimateFill(float startFill, float endFill, float seconds, float delay) {
    SetFill(startFill);
    inProgress = true;
    elapsedTime = 0;
    while (elapsedTime < delay) {
        elapsedTime += engine::Time::DeltaTime();
        co_await engine::WaitForEndOfFrame();
    }
    elapsedTime = 0;
    while (elapsedTime < seconds) {
        elapsedTime += engine::Time::DeltaTime();
        // The last frame can overshoot, as with 1.02 of 1 second; the clamp makes it end exactly
        // on endFill.
        SetFill(engine::Mathf::Lerp(startFill, endFill, engine::Mathf::Clamp01(elapsedTime / seconds)));
        co_await engine::WaitForEndOfFrame();
    }
    inProgress = false;
    co_await engine::NextFrame();
}

void AnimatedSlider::OnDisable() {
    if (fillTask_ != 0) {
        StopCoroutine(fillTask_);
        fillTask_ = 0;
    }
    // A stopped coroutine never reaches its own reset.
    inProgress = false;
    engine::Image::OnDisable();
}
