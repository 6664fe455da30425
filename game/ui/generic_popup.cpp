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
    if (titleText) titleText->text = popupProperties->title;
    if (messageText) messageText->text = popupProperties->message;
    if (closeButton) {
        if (auto close = popupProperties->closeProperties; close && close->callback) closeButton->AddListener(close->callback);
        closeButton->AddListener([this] { OnCloseButton(); });
        closeButton->gameObject()->SetActive(popupProperties->hasCloseButton);
    }
}

void GenericPopup::ClearUI() {
    if (titleText) titleText->text.clear();
    if (messageText) messageText->text.clear();
    if (closeButton) {
        closeButton->RemoveAllListeners();
        closeButton->gameObject()->SetActive(false);
    }
}
