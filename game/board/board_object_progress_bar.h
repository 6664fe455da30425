#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

// A life bar over a board object. An animated change runs for animDuration; one asked for while
// another runs lengthens it by animDuration and ends on the newer value.
class BoardObjectProgressBar : public engine::Component {
public:
    engine::Ref<engine::Slider> progressSlider;
    float animDuration = 0.5f;
    float progressToProgress = 0.0f;
    float totalAnimDuration = 0.0f;

    void UpdateProgressSlider(float progress, bool instant);
    bool animating() const { return animation_ != 0; }

protected:
    void OnDisable() override { animation_ = 0; }

private:
    engine::Coroutine Animate();
    void SetSlider(float value);
    float SliderValue() const;

    uint64_t animation_ = 0;
};
