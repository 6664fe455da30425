/*
 * Shows how far one world has progressed and pairs its status picture with that of the world after
 * it. SetData stores the world id and repaints pictures and bar; from then on the player manager's
 * events repaint the bar alone. The handlers live from OnEnable to OnDisable, and both must name
 * the same manager object, which is why it is kept in between.
 */
#include "game/homepage/world_progress_widget.h"

#include "game/core/global_enums.h"
#include "game/core/static_data_manager.h"
#include "game/core/utils.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

void WorldProgressWidget::SetData(const std::string& newWorldId) {
    worldId = newWorldId;
    UpdateUI();
}

void WorldProgressWidget::UpdateUI() {
    SetWorldImages();
    UpdateProgressSlider();
}

void WorldProgressWidget::OnEnable() {
    // The bar is display only: a drag would move it away from the computed progress.
    if (auto* slider = progressSlider.Get()) slider->interactable = false;
    if (auto* player = PlayerManager::Instance()) {
        // The end of a throw stores the world's tokens after the balance: both are heard.
        player->OnUpdatePlayerInventory.Add(this, &WorldProgressWidget::UpdateProgressSlider);
        player->OnDiceRollEndComplete.Add(this, &WorldProgressWidget::UpdateProgressSlider);
        player->OnCollectJackpotComplete.Add(this, &WorldProgressWidget::UpdateProgressSlider);
        player->OnGetGameDataComplete.Add(this, &WorldProgressWidget::UpdateProgressSlider);
        // OnDisable removes the handlers from this very object, even if Instance() gives another
        // one or null by then.
        subscribedPlayer_ = player;
    }
    // Catches up with progress made while no handler was attached.
    UpdateProgressSlider();
}

void WorldProgressWidget::OnDisable() {
    if (auto* player = dynamic_cast<PlayerManager*>(subscribedPlayer_.Get())) {
        player->OnUpdatePlayerInventory.Remove(this, &WorldProgressWidget::UpdateProgressSlider);
        player->OnDiceRollEndComplete.Remove(this, &WorldProgressWidget::UpdateProgressSlider);
        player->OnCollectJackpotComplete.Remove(this, &WorldProgressWidget::UpdateProgressSlider);
        player->OnGetGameDataComplete.Remove(this, &WorldProgressWidget::UpdateProgressSlider);
    }
    subscribedPlayer_.Reset();
}

void WorldProgressWidget::SetWorldImages() {
    auto* statics = StaticDataManager::Instance();
    if (worldId.empty() || !statics) return;
    if (auto world = statics->GetWorldData(worldId))
        StartCoroutine(Utils::LoadSpriteOnImage(worldImage, world->worldAssets.homepageStatusImage));
    auto* player = PlayerManager::Instance();
    std::string next = player ? player->GetWorldNextWorldId(worldId) : "";
    // With no next world, or no player manager to name it, nextWorldImage keeps its current
    // picture.
    if (next.empty()) return;
    if (auto world = statics->GetWorldData(next))
        StartCoroutine(Utils::LoadSpriteOnImage(nextWorldImage, world->worldAssets.homepageStatusImage));
}

void WorldProgressWidget::UpdateProgressSlider() {
    auto* player = PlayerManager::Instance();
    if (auto* slider = progressSlider.Get())
        slider->SetValueWithoutNotify(player ? player->GetWorldProgressPercent(worldId) : 0);
}

void WorldProgressWidget::OnTooltipButton() {
    auto* player = PlayerManager::Instance();
    // Progress is a fraction: 0.4 goes on to the tooltip, 1.0 returns here. Without a player
    // manager the test is skipped and the tooltip still shows.
    if (player && player->GetWorldProgressPercent(worldId) >= 1.0f) return;
    if (auto* ui = UIManager::Instance())
        ui->ShowTooltip(GlobalEnums::TooltipId::HomepageWorldProgressTooltip, true);
}

void WorldProgressWidget::ActivateCanvasOverrideSorting(bool activate) {
    if (auto* canvas = canvasOverrideSorting.Get()) canvas->overrideSorting = activate;
}
