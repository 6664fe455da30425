/*
 * Hands the bar's back press to its parent screen's OnCloseButton.
 */
#include "game/ui/menus_hud.h"

#include "game/ui/ui_screen.h"

void MenusHud::OnBackButton() {
    if (auto* screen = parentScreen.Get()) screen->OnCloseButton();
}
