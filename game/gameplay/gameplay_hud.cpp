/*
 * Passes the exit button's press to the running world session, if any.
 */
#include "game/gameplay/gameplay_hud.h"

#include "game/gameplay/gameplay_manager.h"

void GameplayHud::OnExitButton() {
    if (auto* session = GameplayManager::Instance()) session->ExitGameplay();
}
