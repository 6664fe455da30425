#pragma once
#include <optional>

#include "game/ui/generic_two_button_popup.h"

// Two-button properties with an optional third button.
struct AppleButtonPopupProperties : GenericTwoButtonPopupProperties {
    std::optional<GenericButtonProperties> button3Properties;
};

// The sign-in dialog: two provider buttons and an optional third. The connect popup is one.
class LogInPopup : public GenericTwoButtonPopup {
public:
    engine::Button* button3 = nullptr;
    engine::Text* button3Text = nullptr;

protected:
    void OnEnable() override;
    void SetUI() override;
    void ClearUI() override;
};
