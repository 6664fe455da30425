/*
 * Adds an optional second button: properties and popup both derive from their one-button
 * counterparts, so the same object also fills the first button.
 */
#pragma once
#include <optional>

#include "game/ui/generic_one_button_popup.h"

struct GenericTwoButtonPopupProperties : GenericOneButtonPopupProperties {
    std::optional<GenericButtonProperties> button2Properties;
};

// A generic popup with two action buttons.
class GenericTwoButtonPopup : public GenericOneButtonPopup {
public:
    engine::Ref<engine::Button> button2;
    engine::Ref<engine::Text> button2Text;

protected:
    void SetUI() override;
    void ClearUI() override;
};
