#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

// A world's progress towards the next world, with the two worlds' status pictures. While shown the
// bar follows every answer that changes the balance or the world's progress.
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
    // While shown the bar follows the player's progress as the answers change it.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Component> subscribedPlayer_;
};
