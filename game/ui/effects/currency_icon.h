#pragma once
#include <memory>

#include "engine/render/texture.h"
#include "game/core/global_enums.h"

// The picture of one currency for the generic collect effect.
struct CurrencyIcon {
    GlobalEnums::CurrencyType currencyType = GlobalEnums::CurrencyType::NONE;
    std::shared_ptr<engine::Sprite> currencySprite;
};
