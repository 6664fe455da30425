#pragma once
#include <cstdint>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// A horizontal fill bar that is a picture: it covers the left share of its parent and can animate
// that share over time.
class AnimatedSlider : public engine::Image {
public:
    float elapsedTime = 0;
    bool inProgress = false;

    void SetFill(float fill);
    // Ignored while an animation runs.
    void StartAnimateFill(float startFill, float endFill, float seconds, float delay);
    engine::Coroutine AnimateFill(float startFill, float endFill, float seconds, float delay);

protected:
    void OnDisable() override;

private:
    engine::Ref<engine::RectTransform> rt;
    engine::Ref<engine::RectTransform> parentRt;
    uint64_t fillTask_ = 0;
};
