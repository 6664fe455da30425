#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

// Marks a card of the card-row scroller and names the card's object.
class ScrollRectExHelper : public engine::Component {
public:
    engine::Ref<engine::GameObject> card;
};
