/*
 * Fills and empties one action button on top of what GenericPopup does. The properties must be
 * GenericOneButtonPopupProperties or a type derived from it; otherwise the cast gives null and
 * only the base part is filled.
 */
#include "game/ui/generic_one_button_popup.h"

#include "engine/core/game_object.h"

void GenericOneButtonPopup::SetUI() {
    GenericPopup::SetUI();
    auto* properties = dynamic_cast<const GenericOneButtonPopupProperties*>(popupProperties.get());
    auto* button = button1.Get();
    if (!properties || !button) return;
    const auto& wanted = properties->button1Properties;
    button->gameObject()->SetActive(wanted.enabled);
    if (auto* label = button1Text.Get()) label->SetText(wanted.text);
    // An empty std::function is not attached, since calling it would throw.
    if (wanted.callback) button->AddListener(wanted.callback);
    button->AddListener([this] { OnCloseButton(); });
}

void GenericOneButtonPopup::ClearUI() {
    GenericPopup::ClearUI();
    if (auto* label = button1Text.Get()) label->SetText("");
    if (auto* button = button1.Get()) button->RemoveAllListeners();
}
