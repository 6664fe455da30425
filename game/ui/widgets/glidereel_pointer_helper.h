#pragma once
#include "engine/core/component.h"
#include "engine/input/event_handlers.h"
#include "game/ui/widgets/my_custom_element_ui.h"

// Selects its element on a click with the secondary (right) pointer button; other buttons are
// left to the element's own button. Sits on the element's button object.
class Glidereel_PointerHelper : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<MyCustomElementUI> songData;

    void OnPointerClick(engine::PointerEventData& eventData) override;
};
