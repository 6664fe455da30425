/*
 * Shows a badge while the player manager says its source is due. It listens for dismissals between
 * OnEnable and OnDisable, and hides itself when its own source is dismissed.
 */
#include "game/ui/widgets/red_dot.h"

#include "engine/core/game_object.h"
#include "game/player/player_manager.h"

void RedDot::OnEnable() {
    auto* player = PlayerManager::Instance();
    if (!player) {
        gameObject()->SetActive(false);
        return;
    }
    player->OnRedDotDimisss.Add(this, &RedDot::OnRedDotDismissed);
    // Set before the check below, so that if hiding the object leads to OnDisable, the listener is
    // removed again.
    subscribed_ = true;
    if (!player->ShouldShowRedDot(source)) gameObject()->SetActive(false);
}

void RedDot::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* player = PlayerManager::Instance())
        player->OnRedDotDimisss.Remove(this, &RedDot::OnRedDotDismissed);
}

void RedDot::OnRedDotDismissed(GlobalEnums::RedDotSource dismissed) {
    if (dismissed == source) gameObject()->SetActive(false);
}
