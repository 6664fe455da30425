#pragma once
#include "engine/core/object.h"
#include "game/ui/hud_base.h"

class UIScreen;

// The top bar of the menu screens, with a back button that closes its screen.
class MenusHud : public HudBase {
public:
    engine::Ref<UIScreen> parentScreen;

    // The screen's own close (an override included), when the bar belongs to one.
    void OnBackButton();
};
