#pragma once
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/widgets/glidereel_scroll.h"
#include "game/ui/widgets/panel_fader.h"

// Fades a canvas group in or out over FadeTime seconds of real time; the world carousel uses it
// for its images and letter groups.
class FadeCanvas : public PanelFader {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool DeactivateObject = true;
    float FadeTime = 0.2f;

    void FadeIn() override;
    void FadeOut() override;
    void SetFadeTime(float seconds) override { FadeTime = seconds; }

private:
    engine::Coroutine FadeInTask();
    engine::Coroutine FadeOutTask();
    // The carousel shows the buttons of the elements now visible (none once it is destroyed).
    static void RefreshCarousel() {
        if (auto* carousel = Glidereel_Scroll::Instance()) carousel->ShowVisibleActiveButtons();
    }
};
