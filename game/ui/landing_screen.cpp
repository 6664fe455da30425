#include "game/ui/landing_screen.h"

#include "game/player/player_manager.h"

void LandingScreen::StartGame() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    if (player->GetPlayerId().empty() || player->GetSocialId().empty()) {
        signInButtonsShown = true;
        return;
    }
    signInButtonsShown = false;
    player->Login(player->GetSocialId());
}

void LandingScreen::OnGuestButton() {
    signInButtonsShown = false;
    if (auto* player = PlayerManager::Instance()) player->Login(PlayerManager::SocialType::None);
}
