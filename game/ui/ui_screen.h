#pragma once
#include "engine/core/component.h"
#include "game/core/global_enums.h"

// Base of every full screen; the UI manager assigns its id when it creates it.
class UIScreen : public engine::Component {
public:
    GlobalEnums::UIScreenId screenId = GlobalEnums::UIScreenId::None;
    virtual void OnCloseButton();
};

// Base of every dialog; the UI manager assigns its id when it creates it.
class UIPopup : public engine::Component {
public:
    GlobalEnums::UIPopupId popupId = GlobalEnums::UIPopupId::None;
    virtual void OnCloseButton();
    virtual void DisableHighlights() {}
};
