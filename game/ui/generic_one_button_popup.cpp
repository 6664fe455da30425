#include "game/ui/generic_one_button_popup.h"

#include "engine/core/game_object.h"

void GenericOneButtonPopup::SetUI() {
    GenericPopup::SetUI();
    auto* properties = dynamic_cast<const GenericOneButtonPopupProperties*>(popupProperties.get());
    if (!properties || !button1) return;
    const auto& button = properties->button1Properties;
    button1->gameObject()->SetActive(button.enabled);
    if (button1Text) button1Text->SetText(button.text);
    if (button.callback) button1->AddListener(button.callback);
    button1->AddListener([this] { OnCloseButton(); });
}

void GenericOneButtonPopup::ClearUI() {
    GenericPopup::ClearUI();
    if (button1Text) button1Text->SetText("");
    if (button1) button1->RemoveAllListeners();
}
