#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/gameplay/rolls_currency_widget.h"

// A play button that carries a rolls counter; its look is its asset's.
class PlayButton : public engine::Component {
public:
    engine::Ref<RollsCurrencyWidget> rollsWidget;
};
