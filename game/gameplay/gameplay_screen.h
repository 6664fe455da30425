#pragma once
#include "engine/core/object.h"
#include "game/store/membership_card_button.h"
#include "game/ui/ui_screen.h"

// The screen of a world session. So far the widget the collect animations fly to; the roll loop's
// screen comes with the gameplay.
class GameplayScreen : public UIScreen {
public:
    engine::Ref<MembershipCardButton> membershipCardButton;
};
