/*
 * Compares the player's next due time with the server clock on every update and shows either the
 * waiting layout or the available one. A press reads the same remaining seconds: while time is
 * left it opens the waiting popup, otherwise it asks for a rewarded ad, both of whose callbacks
 * lead on to the daily-reward scene. The popup re-runs its text's localisation on every update,
 * and its hook fills in the countdown from that same calculation.
 */
#include "game/store/free_daily_rolls_button.h"

#include <algorithm>

#include "engine/core/app.h"
#include "game/core/server_time.h"
#include "game/player/player_manager.h"
#include "game/store/ads_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

namespace {

// Called on every update, so SetActive runs only when the state really changes.
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

// A signed difference: with nextAvailable 1000, server time 940 gives 60 and 1010 gives -10. Zero
// or less means due, and both displays clamp it to 0.
std::optional<int64_t> FreeDailyRollsButton::SecondsUntilAvailable() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->freeDailyRolls) return std::nullopt;
    return player->freeDailyRolls->nextAvailable - ServerTime::Current();
}

void FreeDailyRollsButton::UpdateDailyReward() {
    const auto remaining = SecondsUntilAvailable();
    if (!remaining) return;
    if (auto* time = dailyRewardTime.Get()) time->SetText(ServerTime::GetTimeAsString(std::max<int64_t>(0, *remaining)));
    const bool due = *remaining <= 0;
    SetShown(dailyRewardNotAvailableLayout.Get(), !due);
    SetShown(dailyRewardAvailableLayout.Get(), due);
}

void FreeDailyRollsButton::OnDailyRewardButton() {
    const auto remaining = SecondsUntilAvailable();
    if (!remaining) return;
    if (*remaining > 0) {
        if (auto* ui = UIManager::Instance()) ui->ShowPopup(GlobalEnums::UIPopupId::FreeDailyRollsNotAvailablePopup, true);
        return;
    }
    auto* ads = AdsManager::Instance();
    if (!ads) return;
    // Watched or not, the player goes on to the daily-reward game.
    engine::Ref<FreeDailyRollsButton> self(this);
    // The ad can end long after the press, so the callback looks the button up through its Ref
    // instead of capturing this.
    auto next = [self] {
        if (auto* button = self.Get()) button->GoToNextStep();
    };
    // The final true suppresses the default no-ad popup, since the player moves on anyway.
    ads->ShowRewardedVideo(kAdSource, next, next, true);
}

void FreeDailyRollsButton::GoToNextStep() {
    auto* ui = UIManager::Instance();
    if (ui) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::DailyReward);
    // A scene that cannot be loaded is refused and logged, and its queued screen dropped: the
    // player stays on the homepage.
    engine::SceneManager::LoadScene(kDailyRewardScene);
}

// ------------------------------------------------------------------ popup 35

void FreeDailyRollsNotAvailablePopup::Awake() {
    if (auto* text = remainingTimeText.Get())
        text->onLocalize.Add(this, &FreeDailyRollsNotAvailablePopup::OnUpdateRemainingTime);
}

void FreeDailyRollsNotAvailablePopup::Update() {
    if (auto* text = remainingTimeText.Get()) text->OnLocalize();
}

void FreeDailyRollsNotAvailablePopup::OnUpdateRemainingTime(std::string& translation) {
    const auto remaining = FreeDailyRollsButton::SecondsUntilAvailable();
    // Without a record the countdown reads as zero seconds.
    TextPlaceholders::Fill(translation, "{free_daily_timer}",
                           ServerTime::GetTimeAsString(std::max<int64_t>(0, remaining.value_or(0))));
}
