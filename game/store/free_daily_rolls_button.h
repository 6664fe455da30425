#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/ui/ui_popup.h"

// The homepage's free daily rolls: a countdown to the moment they are due, then a way to a rewarded
// video and on into the daily-reward game. The server owns the schedule; the button only reads it.
class FreeDailyRollsButton : public engine::Component {
public:
    static constexpr const char* kAdSource = "Homepage FBR Icon";
    static constexpr const char* kDailyRewardScene = "DailyReward";

    engine::Ref<engine::Text> dailyRewardTime;
    engine::Ref<engine::Button> dailyRewardButton;
    engine::Ref<engine::GameObject> dailyRewardNotAvailableLayout;
    engine::Ref<engine::GameObject> dailyRewardAvailableLayout;

    void OnDailyRewardButton();
    void GoToNextStep();
    void UpdateDailyReward();
    // Seconds until the free rolls are due; none without the server's record.
    static std::optional<int64_t> SecondsUntilAvailable();

protected:
    void Update() override { UpdateDailyReward(); }
};

// Explains the wait for the free daily rolls (popup 35), counting down while it shows.
class FreeDailyRollsNotAvailablePopup : public UIPopup {
public:
    engine::Ref<engine::Localize> remainingTimeText;

    // The hook of remainingTimeText's localisation.
    void OnUpdateRemainingTime(std::string& translation);

protected:
    void Awake() override;
    void Update() override;
};
