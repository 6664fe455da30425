#pragma once
#include <optional>

#include "game/ui/generic_one_button_popup.h"

struct GenericTwoButtonPopupProperties : GenericOneButtonPopupProperties {
    std::optional<GenericButtonProperties> button2Properties;
};

// A generic popup with two action buttons; each runs the caller's action, then closes the popup.
class GenericTwoButtonPopup : public GenericOneButtonPopup {
public:
    engine::Button* button2 = nullptr;
    engine::Text* button2Text = nullptr;

protected:
    void SetUI() override;
    void ClearUI() override;
};
