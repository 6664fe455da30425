#include "game/ui/generic_popup.h"

#include "engine/core/game_object.h"

void GenericPopup::SetProperties(std::shared_ptr<const GenericPopupProperties> properties) {
    popupProperties = std::move(properties);
    SetUI();
}

void GenericPopup::Clear() {
    popupProperties.reset();
    ClearUI();
}

void GenericPopup::SetUI() {
    if (!popupProperties) return;
    if (titleText) titleText->SetText(popupProperties->title);
    if (messageText) messageText->SetText(popupProperties->message);
    if (closeButton) {
        if (auto close = popupProperties->closeProperties; close && close->callback) closeButton->AddListener(close->callback);
        closeButton->AddListener([this] { OnCloseButton(); });
        closeButton->gameObject()->SetActive(popupProperties->hasCloseButton);
    }
}

void GenericPopup::ClearUI() {
    if (titleText) titleText->SetText("");
    if (messageText) messageText->SetText("");
    if (closeButton) {
        closeButton->RemoveAllListeners();
        closeButton->gameObject()->SetActive(false);
    }
}
