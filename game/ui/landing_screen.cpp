#include "game/ui/landing_screen.h"

#include "game/core/static_data_manager.h"
#include "game/player/player_manager.h"
#include "game/worlds/worlds_manager.h"

void LandingScreen::OnEnable() {
    if (auto* player = PlayerManager::Instance()) player->OnGetGameDataComplete.Add(this, &LandingScreen::GetWorldsCatalog);
    if (auto* statics = StaticDataManager::Instance())
        statics->OnWorldsCatalogComplete.Add(this, &LandingScreen::GetWorldsMapTemplate);
    StartGame();
}

void LandingScreen::OnDisable() {
    if (auto* player = PlayerManager::Instance())
        player->OnGetGameDataComplete.Remove(this, &LandingScreen::GetWorldsCatalog);
    if (auto* statics = StaticDataManager::Instance())
        statics->OnWorldsCatalogComplete.Remove(this, &LandingScreen::GetWorldsMapTemplate);
}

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

void LandingScreen::GetWorldsCatalog() {
    if (auto* statics = StaticDataManager::Instance()) statics->GetWorldsCatalogApi();
}

void LandingScreen::GetWorldsMapTemplate() {
    if (auto* worlds = WorldsManager::Instance()) worlds->GetWorldsCatalogTemplateApi();
}
