#pragma once
#include <string>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localize.h"

// The entry of the cash-tourney mode, on the homepage and the gameplay screen. Until the player has
// played enough rolls it looks locked and a tap shows for 4 seconds how many rolls are still
// needed; once unlocked a tap dismisses its red dot for the day and opens the VarnelsCash screen.
class VarnelsCashButton : public engine::Component {
public:
    static constexpr float kTooltipSeconds = 4;
    static constexpr const char* kRollsPlaceholder = "{VC_ROLLS}";

    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> unlockTooltip;
    engine::Ref<engine::GameObject> lockedState;
    engine::Ref<engine::GameObject> unlockedState;
    engine::Ref<engine::Canvas> canvasOverrideSorting;
    bool unlocked = false;
    engine::Ref<engine::Localize> tooltipText;
    engine::Sequence lockedTooltipTimer;  // inactive when no timer runs

    void ResetButton();
    void StopTooltipTimer();
    void ShowLockedTooltip();
    void OnClick();
    // Fills the rolls still needed into the tooltip's text.
    void OnUpdateUnlockTooltipText(std::string& translation);
    void ActivateCanvasOverrideSorting(bool activate);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowTooltip(bool shown);
    bool subscribed_ = false;
};
