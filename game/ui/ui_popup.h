#pragma once
#include "engine/core/component.h"
#include "game/core/global_enums.h"

// Base of every dialog; the UI manager assigns its id when it creates it. A popup that holds page
// popups copies its id into them, so that their close buttons close the outer popup.
class UIPopup : public engine::Component {
public:
    GlobalEnums::UIPopupId popupId = GlobalEnums::UIPopupId::None;

    // Closes the popup (not forced), which raises the UI manager's close event.
    virtual void OnCloseButton();
    // Called on every popup the UI manager hides, before it is deactivated.
    virtual void DisableHighlights() {}
};
