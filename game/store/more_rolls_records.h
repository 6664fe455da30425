#pragma once
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "game/core/global_enums.h"

// One option of the free-rolls hub: its action, whether it is placed, and its looks.
struct MoreRollsButtonConfigData {
    GlobalEnums::MoreRollsButtonId buttonId = GlobalEnums::MoreRollsButtonId::None;
    bool isActive = false;
    engine::Color backgroundColor = engine::Color::White();
    std::string icon;  // the sprite's address
    std::string titleTextId;
    std::string descriptionTextId;
    GlobalEnums::MoreRollsBadgeType badgeType = GlobalEnums::MoreRollsBadgeType::None;
    std::string badgeTextId;
};

struct MoreRollsConfigData {
    std::vector<MoreRollsButtonConfigData> buttonsConfigList;
};

// The hub's built-in options, one list per store platform; this client uses the first.
struct MoreRollsConfigDataSO {
    MoreRollsConfigData androidConfig;
    MoreRollsConfigData iOSConfig;
};
