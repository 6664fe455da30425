#include "game/board/board_object_progress_bar.h"

#include "engine/core/time.h"

void BoardObjectProgressBar::SetSlider(float value) {
    if (engine::Slider* slider = progressSlider.Get()) slider->SetValue(value);
}

float BoardObjectProgressBar::SliderValue() const {
    engine::Slider* slider = progressSlider.Get();
    return slider ? slider->value() : 0.0f;
}

void BoardObjectProgressBar::UpdateProgressSlider(float progress, bool instant) {
    progressToProgress = progress;
    if (!instant && animDuration > 0.0f) {
        if (animation_) {
            totalAnimDuration += animDuration;
        } else if (isActiveAndEnabled()) {
            animation_ = StartCoroutine(Animate());
        } else {
            // A hidden bar runs nothing: it shows the value when it is shown again.
            SetSlider(progress);
        }
        return;
    }
    if (animation_) StopCoroutine(animation_);
    animation_ = 0;
    SetSlider(progress);
}

engine::Coroutine BoardObjectProgressBar::Animate() {
    float elapsed = 0.0f;
    totalAnimDuration = animDuration;
    const float start = SliderValue();
    while (elapsed < totalAnimDuration) {
        co_await engine::NextFrame();
        const float dt = engine::Time::DeltaTime();
        // Each frame's share of the distance; the end value is whatever was asked for last.
        SetSlider(SliderValue() + (progressToProgress - start) * dt / totalAnimDuration);
        elapsed += dt;
    }
    SetSlider(progressToProgress);
    animation_ = 0;
}
