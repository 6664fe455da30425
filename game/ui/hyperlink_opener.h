#pragma once
#include "engine/core/component.h"
#include "engine/input/event_handlers.h"

// On a rich text: a click on one of the text's links opens the link's id as an address. Only web
// and mail addresses are followed; a text's links come from translations, not from the player,
// but nothing else is handed to the desktop.
class HyperlinkOpener : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
