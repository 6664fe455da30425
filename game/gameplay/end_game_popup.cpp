/*
 * Wires the two buttons of a popup so that either one runs the caller's callback and then closes
 * it.
 */
#include "game/gameplay/end_game_popup.h"

#include "engine/core/game_object.h"

void AssetTextPopup::BindButtons(GenericPopup& popup, engine::Button* button1) {
    const auto& properties = popup.popupProperties;
    if (!properties) return;
    engine::Button* close = popup.closeButton.Get();
    if (const auto& closeProperties = properties->closeProperties; closeProperties && closeProperties->callback) {
        if (close) close->AddListener(closeProperties->callback);
        if (button1) button1->AddListener(closeProperties->callback);
    }
    // The listener keeps a Ref and checks it on the click, so it does nothing once the popup is
    // gone.
    engine::Ref<GenericPopup> self(&popup);
    auto closeSelf = [self] {
        if (auto* p = self.Get()) p->OnCloseButton();
    };
    if (close) close->AddListener(closeSelf);
    if (button1) button1->AddListener(closeSelf);
    if (close) close->gameObject()->SetActive(properties->hasCloseButton);
}

void EndGamePopup::ClearUI() {
    GenericPopup::ClearUI();
    // Drops the listeners BindButtons added, which would otherwise pile up with the next binding.
    if (auto* button = button1.Get()) button->RemoveAllListeners();
}
