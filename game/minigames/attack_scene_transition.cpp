/*
 * Fills the attack overlay's two avatars from the player manager, with pictures going through the
 * texture cache and names escaped before display. A value that is missing leaves what the widget
 * already shows.
 */
#include "game/minigames/attack_scene_transition.h"

#include "game/core/texture_cache_manager.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"

void AttackAvatarWidget::SetIcon(const std::string& iconUrl) {
    auto* image = icon.Get();
    auto* cache = TextureCacheManager::Instance();
    if (!image || iconUrl.empty() || !cache) return;
    // Checked before the cache is asked, so a refused address starts no fetch; the log line leaves
    // the address out.
    if (!Utils::IsHttpsAddress(iconUrl)) {
        DebugLogs::LogWarning("[attk] avatar picture not fetched: not an https address");
        return;
    }
    cache->SetTextureForSprite(image, iconUrl);
}

void AttackAvatarWidget::SetName(const std::string& name) {
    auto* text = nameText.Get();
    if (text && !name.empty()) text->SetText(TextPlaceholders::EscapeRichText(name));
}

void AttackSceneTransition::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Absent fields become empty strings, which both setters ignore, so a partly filled record
    // changes only what it holds.
    if (auto* varnel = varnelAvatar.Get(); varnel && player->varnelData) {
        varnel->SetIcon(player->varnelData->iconUrl.value_or(""));
        varnel->SetName(player->varnelData->name.value_or(""));
    }
    if (auto* own = playerAvatar.Get()) {
        const std::string picture = player->playerLocalData.profilePicturePath.value_or("");
        if (!picture.empty()) own->SetIcon(picture);
        const std::string& name = player->playerCredentials.playerFirstName;
        if (!name.empty()) own->SetName(name);
    }
}
