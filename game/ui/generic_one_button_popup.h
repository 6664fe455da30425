/*
 * Pairs a one-button popup with its properties; button1Properties is held by value, so those
 * properties always carry button settings.
 */
#pragma once
#include "game/ui/generic_popup.h"

struct GenericOneButtonPopupProperties : GenericPopupProperties {
    GenericButtonProperties button1Properties;
};

// A generic popup with one action button.
class GenericOneButtonPopup : public GenericPopup {
public:
    engine::Ref<engine::Button> button1;
    engine::Ref<engine::Text> button1Text;

protected:
    void SetUI() override;
    void ClearUI() override;
};
