/*
 * Draws the cash figures of the running attack session over the Varnel's board widget. The
 * inherited cash text is overridden to read the session's remaining cash instead of the Varnel
 * record's. ShowCashUpdate fills all three texts first, then starts a coroutine that swaps the
 * current amount for the previous one and the difference, and swaps them back after
 * kCashUpdateSeconds.
 */
#include "game/homepage/varnel_attack_widget.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/game_object.h"
#include "game/player/player_manager.h"

namespace {

// The session's cash still to steal; none without a session state.
const int32_t* CurrentCashToSteal() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->atmAttackMinigameSessionUpdateData ||
        !player->atmAttackMinigameSessionUpdateData->state)
        return nullptr;
    return &player->atmAttackMinigameSessionUpdateData->state->currentCashToSteal;
}

void SetShown(const engine::Ref<engine::Text>& text, bool shown) {
    if (auto* t = text.Get()) t->gameObject()->SetActive(shown);
}

}  // namespace

std::string VarnelAttackWidget::CashDiffText(int64_t diff) {
    if (diff < 0) return "+$" + CashToString(-diff);
    return "-$" + CashToString(diff);
}

void VarnelAttackWidget::UpdatePlayerCashText() {
    const int32_t* cash = CurrentCashToSteal();
    auto* text = playerCashText.Get();
    // Without a session state the text keeps what it last showed.
    if (!cash || !text) return;
    text->SetText(CashText(*cash));
}

void VarnelAttackWidget::ShowCashUpdate(int32_t prevCashAmount) {
    const int32_t* cash = CurrentCashToSteal();
    // Previous minus current, so cash taken is positive: 5000 before and 3500 now give 1500. The
    // subtraction runs in 64 bits because two int32 values can lie further apart than an int32 can
    // hold; the clamp below brings the result back into range.
    const int64_t diff = cash ? int64_t{prevCashAmount} - *cash : 0;
    UpdatePlayerCashText();
    UpdatePlayerPrevCashText(prevCashAmount);
    UpdatePlayerDiffCashText(static_cast<int32_t>(std::clamp<int64_t>(diff, INT32_MIN, INT32_MAX)));
    StartCoroutine(UpdateCashAnimC());
}

void VarnelAttackWidget::UpdatePlayerPrevCashText(int32_t amount) {
    if (auto* text = playerPrevCashText.Get()) text->SetText(CashText(amount));
}

void VarnelAttackWidget::UpdatePlayerDiffCashText(int32_t diff) {
    if (auto* text = playerCashDiffText.Get()) text->SetText(CashDiffText(diff));
}

engine::Coroutine VarnelAttackWidget::UpdateCashAnimC() {
    SetShown(playerCashText, false);
    SetShown(playerPrevCashText, true);
    SetShown(playerCashDiffText, true);
    co_await engine::WaitForSeconds(kCashUpdateSeconds);
    SetShown(playerCashText, true);
    SetShown(playerPrevCashText, false);
    SetShown(playerCashDiffText, false);
}
