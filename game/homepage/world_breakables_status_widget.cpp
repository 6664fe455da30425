/*
 * Shows how many breakables a world has left, or the time until they reset, along with the
 * completed-world rewards. SetData takes a snapshot of the player manager's figures and redraws
 * from it; the count and the completed flag change only with another SetData call. The texts get
 * their numbers in localisation handlers, so redrawing a text means localising it, which Update
 * does each frame for the visible countdown.
 */
#include "game/homepage/world_breakables_status_widget.h"

#include <algorithm>

#include "game/core/global_enums.h"
#include "game/core/server_time.h"
#include "game/ui/text/text_placeholders.h"
#include "game/player/player_manager.h"

namespace {

// Shows the text, which localises it, or localises it again when it shows already.
void ShowAndLocalize(engine::Localize* text) {
    if (!text) return;
    // Activating an object that is already active would not enable it again, so a visible text has
    // to be localised directly to pick up new numbers.
    if (text->gameObject()->activeSelf())
        text->OnLocalize();
    else
        text->gameObject()->SetActive(true);
}

void Hide(engine::Localize* text) {
    if (text) text->gameObject()->SetActive(false);
}

}  // namespace

void WorldBreakablesStatusWidget::Awake() {
    if (auto* text = breakablesLeftText.Get())
        text->onLocalize.Add(this, &WorldBreakablesStatusWidget::OnUpdateBreakablesLeftText);
    if (auto* text = breakablesResetText.Get())
        text->onLocalize.Add(this, &WorldBreakablesStatusWidget::OnUpdateBreakablesResetText);
}

void WorldBreakablesStatusWidget::SetData(const std::string& newWorldId) {
    worldId = newWorldId;
    // Cleared first, so that an empty world id or an absent player manager does not leave the
    // previous world's figures on show.
    breakablesLeftCount = 0;
    breakablesResetTime = 0;
    worldCompleted = false;
    if (auto* player = PlayerManager::Instance(); player && !worldId.empty()) {
        breakablesLeftCount = player->GetWorldBreakablesCount(worldId);
        breakablesResetTime = player->GetBreakablesResetTime();
        worldCompleted = player->GetWorldProgressStatus(worldId) == GlobalEnums::WorldStatus::Completed;
    }
    // Drawn after the fields are set, because the localisation handlers read them.
    UpdateUI();
}

void WorldBreakablesStatusWidget::UpdateUI() {
    UpdateBreakablesText();
    UpdateRewardsList();
}

void WorldBreakablesStatusWidget::UpdateBreakablesText() {
    // Exactly one of the two texts is shown: a count of 0 gives the countdown, a count of 3 gives
    // the breakables left.
    if (breakablesLeftCount <= 0) {
        Hide(breakablesLeftText.Get());
        ShowAndLocalize(breakablesResetText.Get());
    } else {
        ShowAndLocalize(breakablesLeftText.Get());
        Hide(breakablesResetText.Get());
    }
}

void WorldBreakablesStatusWidget::OnUpdateBreakablesLeftText(std::string& translation) {
    if (translation.empty() || !breakablesLeftText) return;
    TextPlaceholders::Fill(translation, "{boxes_nr}", std::to_string(breakablesLeftCount));
}

void WorldBreakablesStatusWidget::OnUpdateBreakablesResetText(std::string& translation) {
    if (translation.empty() || !breakablesResetText) return;
    int64_t secondsLeft = 0;
    if (!worldId.empty() && PlayerManager::Instance())
        secondsLeft = std::max<int64_t>(0, breakablesResetTime - ServerTime::Current());
    TextPlaceholders::Fill(translation, "{RT}", ServerTime::GetTimeAsString(secondsLeft));
}

void WorldBreakablesStatusWidget::Update() {
    // Checks the whole hierarchy, so a countdown under a hidden parent costs no localisation.
    if (auto* text = breakablesResetText.Get(); text && text->gameObject()->activeInHierarchy())
        text->OnLocalize();
}

void WorldBreakablesStatusWidget::UpdateRewardsList() {
    auto* panel = rewardsPanel.Get();
    if (breakablesLeftCount <= 0) {
        // The panel goes away along with the breakables count, and its rewards keep their last
        // layers until they are next shown.
        if (panel) panel->SetActive(false);
        return;
    }
    if (panel) panel->SetActive(true);
    for (auto& entry : completedWorldRewards) {
        auto* reward = entry.Get();
        if (!reward) continue;
        // The two layers are opposites, so a reward looks either active or locked according to
        // worldCompleted.
        if (auto* layer = reward->activeLayer.Get()) layer->SetActive(worldCompleted);
        if (auto* layer = reward->lockedLayer.Get()) layer->SetActive(!worldCompleted);
    }
}

void WorldBreakablesStatusWidget::HighlightCompletedWorldRewards(bool highlight) {
    // Overriding the sorting lets each reward's canvas be ordered apart from its parent canvas;
    // the highlight image follows the same switch.
    for (auto& entry : completedWorldRewards)
        if (auto* reward = entry.Get())
            if (auto* canvas = reward->canvasOverrideSorting.Get()) canvas->overrideSorting = highlight;
    if (auto* image = completedWorldRewardsHighlightImage.Get()) image->SetActive(highlight);
}

void WorldBreakablesStatusWidget::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* canvas = canvasOverrideSorting.Get()) canvas->overrideSorting = activate;
}
