#pragma once
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/glidereel_scroll.h"
#include "game/ui/widgets/my_custom_data.h"
#include "game/ui/widgets/my_custom_element_ui.h"

// The world an element of the world carousel stands for.
class WorldsSliderItemCustomData : public MyCustomData {
public:
    std::string worldId;
};

// One world of the carousel: its thumbnail, and its background for the carousel's backdrop.
class WorldsSliderItem : public MyCustomElementUI {
public:
    void UpdateUI();
    std::optional<std::string> GetBackgroundSpriteAddress() const;
};

// The world carousel: one element per entry of the player's world progress list, built once when
// the carousel starts, with the locked and coming-soon marks of the selected world.
class WorldsSlider : public Glidereel_Scroll {
public:
    engine::Ref<engine::Text> comingSoonText;
    engine::Ref<engine::Text> lockedText;
    engine::Ref<engine::RectTransform> unavailableLayer;
    engine::Ref<engine::RectTransform> unavailableBackground;

    void Restart() override;
    void OnSelectionChange() override;
    engine::Coroutine SetBackgroundSprite() override;
    void CreateButtonOnRuntime(const std::string& worldId);
    void UpdateSelection();
};
