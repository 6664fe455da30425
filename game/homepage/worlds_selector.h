#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

// Previous and next arrows over the selected world's background, browsing the worlds in the order
// of the player's world progress list. It only shows worlds; the next arrow does not move past a
// world that is not reachable and says why with a tooltip.
class WorldsSelector : public engine::Component {
public:
    engine::Ref<engine::Button> prevButton;
    engine::Ref<engine::Image> prevButtonActiveImage;
    engine::Ref<engine::Image> prevButtonLockedImage;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Image> nextButtonActiveImage;
    engine::Ref<engine::Image> nextButtonLockedImage;
    engine::Ref<engine::Image> nextButtonIconLockedImage;
    engine::Ref<engine::Image> nextButtonIconNotAvailableImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Canvas> canvasOverrideSortingForNextButton;
    engine::Event<> onSelectionChanged;
    int selectedElementIndex = -1;

    void SelectElement(int index);
    void SelectElement(const std::string& worldId);
    std::optional<std::string> GetSelectedWorldId() const;
    void UpdateSelection();
    void UpdateArrows();
    void UpdatePrevArrow();
    void UpdateNextArrow();
    void UpdateBackground();
    bool IsNextWorldUnlocked(int elementIndex) const;
    bool IsNextWorldAvailable(int elementIndex) const;
    std::optional<std::string> GetBackgroundSpriteAddress(int elementIndex) const;
    void OnPrevButton();
    void OnNextButton();
    void ActivateCanvasOverrideSortingForNextButton(bool activate);

protected:
    void Start() override;
};
