#include "game/board/board_player_state.h"

#include "engine/math/color_utility.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

namespace BoardPlayerState {

engine::Color CurrentRollMultiplierDarkColor() {
    auto* player = PlayerManager::Instance();
    if (!player || !player->rollMultipliers) return engine::Color::White();
    if (auto* ui = UIManager::Instance(); ui && ui->CurrentScreenId() == GlobalEnums::UIScreenId::ATM)
        return engine::Color::White();
    const auto& list = *player->rollMultipliers;
    const int32_t index = player->currentRollMultiplierIndex;
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)].color)
        return engine::Color::White();
    return engine::ColorUtility::TryParseHtmlString(*list[static_cast<size_t>(index)].color)
        .value_or(engine::Color::White());
}

}  // namespace BoardPlayerState
