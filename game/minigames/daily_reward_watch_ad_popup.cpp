/*
 * Leads from the accept button through a timed wait and a rewarded video to the daily-reward
 * scene; declining just closes the popup.
 */
#include "game/minigames/daily_reward_watch_ad_popup.h"

#include <string>

#include "engine/core/app.h"
#include "game/player/player_manager.h"
#include "game/store/ads_manager.h"
#include "game/ui/ui_manager.h"

void DailyRewardWatchAdPopup::OnEnable() {
    // Cleared at each showing, so an earlier acceptance does not count for this one.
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
    // Counting from 0 to a limit of 4 makes four waits of one second.
    while (timeSpentWaiting < MAX_TIME_WAITING) {
        timeSpentWaiting += 1;
        co_await engine::WaitForSeconds(1.0);
    }
    if (auto* ui = UIManager::Instance()) ui->HideConnectingWidget();
    if (auto* ads = AdsManager::Instance()) {
        engine::Ref<DailyRewardWatchAdPopup> self = this;
        auto next = [self] {
            if (auto* popup = self.Get()) popup->GoToNextStep();
        };
        // Both outcomes get the same step. It holds a reference because the popup is closed right
        // below.
        ads->ShowRewardedVideo("Free Rolls Available", next, next, true);
    }
    OnCloseButton();
}

void DailyRewardWatchAdPopup::GoToNextStep() {
    if (auto* ui = UIManager::Instance()) {
        // The sequence is ended and the screen queued before the scene load is requested.
        ui->EndSessionStartSequence(true);
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::DailyReward);
    }
    engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::DailyReward)));
}
