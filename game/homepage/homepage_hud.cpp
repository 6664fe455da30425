#include "game/homepage/homepage_hud.h"

#include "game/core/texture_cache_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

void HomepageHud::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (profileAvatar.Get() && player)
        LoadProfilePicture(player->playerLocalData.profilePicturePath.value_or(""));
}

void HomepageHud::OnProfileButton() {
    if (auto* ui = UIManager::Instance()) ui->ShowScreen(GlobalEnums::UIScreenId::Profile, true, false);
}

void HomepageHud::LoadProfilePicture(const std::string& address) {
    auto* avatar = profileAvatar.Get();
    if (!avatar || address.empty()) return;
    // The cache downloads (https only), keeps the texture and leaves the sprite alone on a failure.
    if (auto* cache = TextureCacheManager::Instance()) cache->SetTextureForSprite(avatar, address);
}
