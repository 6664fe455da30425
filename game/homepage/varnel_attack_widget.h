#pragma once
#include <cstdint>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/ui/text.h"
#include "game/homepage/varnel_board_widget.h"

// The Varnel's board widget in the ATM attack game: it shows the cash still to steal and, for a
// second after each decrease, the amount before and the change.
class VarnelAttackWidget : public VarnelBoardWidget {
public:
    engine::Ref<engine::Text> playerPrevCashText;
    engine::Ref<engine::Text> playerCashDiffText;
    // How long the amount before and the change show.
    static constexpr float kCashUpdateSeconds = 1.0f;

    void UpdatePlayerCashText() override;

    void ShowCashUpdate(int32_t prevCashAmount);
    void UpdatePlayerPrevCashText(int32_t amount);
    void UpdatePlayerDiffCashText(int32_t diff);
    engine::Coroutine UpdateCashAnimC();
    // The change as shown: "-$15" for 1500 cents taken, "+$15" should the amount have grown.
    static std::string CashDiffText(int64_t diff);
};
