#pragma once
#include "game/ui/generic_popup.h"

struct GenericOneButtonPopupProperties : GenericPopupProperties {
    GenericButtonProperties button1Properties;
};

// A generic popup with one action button; pressing it runs the caller's action, then closes.
class GenericOneButtonPopup : public GenericPopup {
public:
    engine::Button* button1 = nullptr;
    engine::Text* button1Text = nullptr;

protected:
    void SetUI() override;
    void ClearUI() override;
};
