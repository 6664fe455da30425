#include "game/minigames/daily_reward_watch_ad_popup.h"

#include <string>

#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

void DailyRewardWatchAdPopup::OnEnable() {
    adAccepted_ = false;
    if (auto* player = PlayerManager::Instance())
        player->TrackEvent("Viewed Pop Up", PropertyTable{{"Source", std::string("Free Rolls Available")}});
}

void DailyRewardWatchAdPopup::OnAcceptAdButton() {
    adAccepted_ = true;
    StartCoroutine(WaitForConnection());
}

engine::Coroutine DailyRewardWatchAdPopup::WaitForConnection() {
    if (auto* ui = UIManager::Instance()) ui->ShowConnectingWidget();
    while (timeSpentWaiting < MAX_TIME_WAITING) {
        timeSpentWaiting += 1;
        co_await engine::WaitForSeconds(1.0);
    }
    if (auto* ui = UIManager::Instance()) ui->HideConnectingWidget();
    // The video and the way to the daily-reward game come with the ads manager's rewarded videos;
    // until then the player stays in the world.
    OnCloseButton();
}
