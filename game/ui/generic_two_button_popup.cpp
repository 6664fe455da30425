#include "game/ui/generic_two_button_popup.h"

#include "engine/core/game_object.h"

void GenericTwoButtonPopup::SetUI() {
    GenericOneButtonPopup::SetUI();
    auto* properties = dynamic_cast<const GenericTwoButtonPopupProperties*>(popupProperties.get());
    if (!properties || !button2) return;
    if (const auto& button = properties->button2Properties) {
        button2->gameObject()->SetActive(button->enabled);
        if (button2Text) button2Text->SetText(button->text);
        if (button->callback) button2->AddListener(button->callback);
    }
    button2->AddListener([this] { OnCloseButton(); });
}

void GenericTwoButtonPopup::ClearUI() {
    GenericOneButtonPopup::ClearUI();
    if (button2Text) button2Text->SetText("");
    if (button2) button2->RemoveAllListeners();
}
