/*
 * Switches a button between a locked and an unlocked look and picks what a tap does in each.
 * ResetButton reads the unlock state from the player into `unlocked`; it runs on enable, on
 * disable and after two player events, and OnClick then relies on that stored flag. A locked tap
 * runs a tween sequence that shows the tooltip and hides it again. The tooltip's text gets its
 * number in a localize callback added in Awake, so relocalizing the text is enough to refresh it.
 */
#include "game/competitions/varnels_cash_button.h"

#include "engine/anim/tweens.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"

void VarnelsCashButton::Awake() {
    if (auto* text = tooltipText.Get())
        text->onLocalize.Add(this, &VarnelsCashButton::OnUpdateUnlockTooltipText);
}

void VarnelsCashButton::OnEnable() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnDiceRollEndComplete.Add(this, &VarnelsCashButton::ResetButton);
        player->OnGetGameDataComplete.Add(this, &VarnelsCashButton::ResetButton);
        subscribed_ = true;
    }
    ResetButton();
}

void VarnelsCashButton::OnDisable() {
    // Removes the listeners only if OnEnable found a player and really added them.
    if (subscribed_)
        if (auto* player = PlayerManager::Instance()) {
            player->OnDiceRollEndComplete.Remove(this, &VarnelsCashButton::ResetButton);
            player->OnGetGameDataComplete.Remove(this, &VarnelsCashButton::ResetButton);
        }
    subscribed_ = false;
    ResetButton();
}

void VarnelsCashButton::ShowTooltip(bool shown) {
    if (auto* tooltip = unlockTooltip.Get()) tooltip->SetActive(shown);
}

void VarnelsCashButton::ResetButton() {
    // Without a player manager the last known state stays, which is locked on a new button.
    if (auto* player = PlayerManager::Instance()) unlocked = player->TourneyUnlocked();
    if (auto* locked = lockedState.Get()) locked->SetActive(!unlocked);
    if (auto* open = unlockedState.Get()) open->SetActive(unlocked);
    ShowTooltip(false);
    // The count of missing rolls may have changed, and relocalizing runs OnUpdateUnlockTooltipText
    // again.
    if (!unlocked)
        if (auto* text = tooltipText.Get()) text->OnLocalize(true);
    StopTooltipTimer();
}

void VarnelsCashButton::StopTooltipTimer() {
    // With no timer running this returns before touching the tooltip, which is why ResetButton
    // hides it itself.
    if (!lockedTooltipTimer.IsActive()) return;
    lockedTooltipTimer.Kill();
    lockedTooltipTimer = {};
    ShowTooltip(false);
}

void VarnelsCashButton::ShowLockedTooltip() {
    // A second tap restarts the full 4 seconds; left running, the first sequence would hide the
    // tooltip early.
    StopTooltipTimer();
    engine::Ref<VarnelsCashButton> self(this);
    // Real time: a paused game keeps its tooltip's 4 seconds.
    lockedTooltipTimer = engine::Tweens::Sequence()
                             .AppendCallback([self] {
                                 if (auto* b = self.Get()) b->ShowTooltip(true);
                             })
                             .AppendInterval(kTooltipSeconds)
                             .AppendCallback([self] {
                                 if (auto* b = self.Get()) {
                                     b->ShowTooltip(false);
                                     // Drops the finished sequence's handle, so the timer reads as
                                     // inactive again.
                                     b->lockedTooltipTimer = {};
                                 }
                             })
                             .SetUpdate(true)
                             .SetLink(this);
}

void VarnelsCashButton::OnClick() {
    if (!unlocked) return ShowLockedTooltip();
    if (auto* player = PlayerManager::Instance())
        player->DismissRedDot(GlobalEnums::RedDotSource::TourneyButton);
    if (auto* ui = UIManager::Instance())
        ui->ShowScreen(GlobalEnums::UIScreenId::VarnelsCashTournament, true, false);
}

void VarnelsCashButton::OnUpdateUnlockTooltipText(std::string& translation) {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    TextPlaceholders::Fill(translation, kRollsPlaceholder,
                                 std::to_string(player->rollsRemainingToUnlockTourney));
}

void VarnelsCashButton::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* canvas = canvasOverrideSorting.Get()) canvas->overrideSorting = activate;
}
