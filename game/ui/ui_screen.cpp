/*
 * Passes a screen's close button to the UI manager by screen id.
 */
#include "game/ui/ui_screen.h"

#include "game/ui/ui_manager.h"

void UIScreen::OnCloseButton() {
    if (auto* ui = UIManager::Instance()) ui->HideScreen(screenId);
}
