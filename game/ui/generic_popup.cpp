/*
 * Keeps the properties of the current show and runs fill and empty steps that derived popups
 * extend. SetProperties stores before it calls SetUI, and Clear drops before it calls ClearUI, so
 * overrides find the new state in popupProperties.
 */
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

// Listeners are only added here, so Clear belongs between two shows; without it the earlier
// actions stay attached.
void GenericPopup::SetUI() {
    if (!popupProperties) return;
    if (auto* title = titleText.Get()) title->SetText(popupProperties->title);
    if (auto* message = messageText.Get()) message->SetText(popupProperties->message);
    auto* close = closeButton.Get();
    if (!close) return;
    if (auto& properties = popupProperties->closeProperties; properties && properties->callback)
        close->AddListener(properties->callback);
    close->AddListener([this] { OnCloseButton(); });
    close->gameObject()->SetActive(popupProperties->hasCloseButton);
}

void GenericPopup::ClearUI() {
    if (auto* title = titleText.Get()) title->SetText("");
    if (auto* message = messageText.Get()) message->SetText("");
    if (auto* close = closeButton.Get()) {
        close->RemoveAllListeners();
        close->gameObject()->SetActive(false);
    }
}
