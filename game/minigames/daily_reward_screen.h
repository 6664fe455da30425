#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/localize.h"
#include "engine/ui/text.h"
#include "game/ui/ui_popup.h"
#include "game/ui/ui_screen.h"

class EmptyDiceControllerWidget;

// The daily-reward scene's screen: the streak, the throw hint and the swipe area while a box can be
// hit, the granted rolls flying into the currency bar, and a closing text when no box is left.
class DailyRewardScreen : public UIScreen {
public:
    static constexpr float kRewardSeconds = 1.0f;
    static constexpr float kAfterCollectSeconds = 0.5f;

    engine::Ref<engine::Text> tapText;
    engine::Ref<engine::GameObject> mainLayout;
    engine::Ref<engine::GameObject> collectRewardsLayer;
    engine::Ref<engine::GameObject> rewardLayer;
    engine::Ref<engine::GameObject> collectRewardsRollsImage;
    engine::Ref<engine::Localize> collectRewardsRollsText;
    engine::Ref<engine::Text> revealsDoneText;
    engine::Ref<EmptyDiceControllerWidget> diceController;
    std::vector<engine::Ref<engine::GameObject>> activeDays;

    void InitUI();
    void OnCheckRevealsAvailable() { InitUI(); }
    void OnRollReady();
    void OnRollDone();
    void OnCollectRewards();
    void OnRevealsDone();
    void OnCollectAnimEnd();
    // Leaves for the main menu at once; no dismissal is sent.
    void OnCloseButton() override;
    void OnUpdateCollectRewardsRollsText(std::string& translation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine Collect();
    engine::Coroutine AfterCollect();
    void ShowInput(bool show);
    engine::Ref<engine::Component> subscribedManager_;
    bool collectEnded_ = false;
};

// Offers the next box of the visit for another video.
class DailyRewardWatchAnotherAdPopup : public UIPopup {
public:
    engine::Ref<engine::GameObject> secondAdImage;
    engine::Ref<engine::GameObject> thirdAdImage;

    void OnAcceptAdButton();
    void OnDenyAdButton();

protected:
    void OnEnable() override;
};
