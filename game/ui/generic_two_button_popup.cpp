/*
 * Extends the one-button popup with a second button, filled after the base part has filled the
 * first. Properties of the plain one-button type fail the cast, and the second button then gets no
 * listener.
 */
#include "game/ui/generic_two_button_popup.h"

#include "engine/core/game_object.h"

void GenericTwoButtonPopup::SetUI() {
    GenericOneButtonPopup::SetUI();
    auto* properties = dynamic_cast<const GenericTwoButtonPopupProperties*>(popupProperties.get());
    auto* button = button2.Get();
    if (!properties || !button) return;
    if (const auto& wanted = properties->button2Properties) {
        button->gameObject()->SetActive(wanted->enabled);
        if (auto* label = button2Text.Get()) label->SetText(wanted->text);
        if (wanted->callback) button->AddListener(wanted->callback);
    }
    // Attached even without button2Properties; the button then closes the popup and runs no caller
    // action.
    button->AddListener([this] { OnCloseButton(); });
}

void GenericTwoButtonPopup::ClearUI() {
    GenericOneButtonPopup::ClearUI();
    if (auto* label = button2Text.Get()) label->SetText("");
    if (auto* button = button2.Get()) button->RemoveAllListeners();
}
