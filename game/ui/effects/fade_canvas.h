#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

// Fades a canvas group in or out over FadeTime seconds of real time; the world carousel uses it
// for its images and letter groups.
class FadeCanvas : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool DeactivateObject = true;
    float FadeTime = 0.2f;

    // What refreshes the carousel's visible elements; set by the carousel (none: nothing to refresh).
    static inline std::function<void()> refreshCarouselVisibleElements;

    void FadeIn();
    void FadeOut();

private:
    engine::Coroutine FadeInTask();
    engine::Coroutine FadeOutTask();
    static void RefreshCarousel() {
        if (refreshCarouselVisibleElements) refreshCarouselVisibleElements();
    }
};
