/*
 * Passes a popup's close button to the UI manager as an unforced hide.
 */
#include "game/ui/ui_popup.h"

#include "game/ui/ui_manager.h"

void UIPopup::OnCloseButton() {
    if (auto* ui = UIManager::Instance()) ui->HidePopup(popupId, false);
}
