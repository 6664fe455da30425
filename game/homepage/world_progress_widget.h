#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

// A world's progress towards the next world, with the two worlds' status pictures.
class WorldProgressWidget : public engine::Component {
public:
    engine::Ref<engine::Image> worldImage;
    engine::Ref<engine::Image> nextWorldImage;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    std::string worldId;

    void SetData(const std::string& newWorldId);
    void UpdateUI();
    // The progress tooltip, while the progress is below full.
    void OnTooltipButton();
    void ActivateCanvasOverrideSorting(bool activate);
    void SetWorldImages();
    void UpdateProgressSlider();

protected:
    void OnEnable() override;
};
