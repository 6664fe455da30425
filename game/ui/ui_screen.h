#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/global_enums.h"
#include "game/ui/hud_base.h"

// Base of every full screen; the UI manager assigns its id when it creates it.
class UIScreen : public engine::Component {
public:
    // The screen's top bar; may be absent.
    engine::Ref<HudBase> hud;
    GlobalEnums::UIScreenId screenId = GlobalEnums::UIScreenId::None;

    // Back to the previous screen; screens that leave their flow their own way override it.
    virtual void OnCloseButton();
};
