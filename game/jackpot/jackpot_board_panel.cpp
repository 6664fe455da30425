/*
 * Adds info texts and asset events to the base jackpot widget. UpdateUI reports the state the
 * jackpot stands in, while OnDiceRollEndComplete reports what the roll changed, measured against
 * the prevJackpot kept by the base.
 */
#include "game/jackpot/jackpot_board_panel.h"

#include "game/player/player_manager.h"

void JackpotBoardPanel::UpdateUI() {
    JackpotWidget::UpdateUI();
    UpdateInfoTexts();
    const Jackpot* current = CurrentJackpot();
    if (!current || !current->status || current->status->empty()) return;
    if (*current->status == "COMPLETED" || *current->status == "CLAIMED")
        onJackpotCompletedEvent.Invoke();
    else
        onJackpotNotCompletedEvent.Invoke();
}

void JackpotBoardPanel::OnDiceRollEndComplete() {
    JackpotWidget::OnDiceRollEndComplete();
    UpdateInfoTexts();
    const Jackpot* current = CurrentJackpot();
    if (!current || !prevJackpot) return;
    // Completion comes first, so a roll that completes the jackpot with a new double plays only
    // the completion event. A missing status compares as not completed.
    if (current->status == "COMPLETED" && prevJackpot->status != "COMPLETED")
        onJackpotCompleteEvent.Invoke();
    else if (HasNewDouble())
        onJackpotDoubleEvent.Invoke();
}

void JackpotBoardPanel::UpdateInfoTexts() {
    auto* player = PlayerManager::Instance();
    if (worldId.empty() || !player) return;
    const bool inProgress = player->IsWorldJackpotInProgress(worldId);
    if (auto* text = jackpotEndsInText.Get()) text->SetActive(inProgress);
    if (auto* text = jackpotAvailableInText.Get()) text->SetActive(!inProgress);
}
