#pragma once
#include "engine/core/coroutine.h"
#include "game/ui/ui_popup.h"

// Offers the free daily roll for a video at the session start. A popup closed after the player
// accepted lets nothing else of the session start show, since the scene is about to change.
class DailyRewardWatchAdPopup : public UIPopup {
public:
    float timeSpentWaiting = 0;
    float MAX_TIME_WAITING = 4;

    bool AdAccepted() const { return adAccepted_; }
    void OnAcceptAdButton();
    void OnDenyAdButton() { OnCloseButton(); }
    // The video was shown or none was ready: the session start ends here and the daily-reward
    // game opens.
    void GoToNextStep();

protected:
    void OnEnable() override;

private:
    engine::Coroutine WaitForConnection();

    bool adAccepted_ = false;
};
