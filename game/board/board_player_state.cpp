#include "game/board/board_player_state.h"

#include <algorithm>
#include <optional>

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

namespace BoardPlayerState {

namespace {

float Health(const std::optional<SuperCrownData>& crown) {
    if (!crown || crown->totalLifePoints <= 0) return 0.0f;
    return std::clamp(
        static_cast<float>(crown->remainingLifePoints) / static_cast<float>(crown->totalLifePoints), 0.0f,
        1.0f);
}

std::optional<SuperCrownData>* TourneyCrown(PlayerManager& player) {
    return player.playerTourneySessionData ? &player.playerTourneySessionData->superCrown : nullptr;
}

}  // namespace

float WorldSuperCrownHealth(const PlayerManager& player) {
    return Health(player.superCrown);
}

float TourneySuperCrownHealth(const PlayerManager& player) {
    return player.playerTourneySessionData ? Health(player.playerTourneySessionData->superCrown) : 0.0f;
}

void SuperCrownTakeDamage(PlayerManager& player) {
    if (!player.superCrown) return;
    player.superCrown->remainingLifePoints = std::max(0, player.superCrown->remainingLifePoints - 1);
    ++player.crownHits;
}

void TourneySuperCrownTakeDamage(PlayerManager& player) {
    auto* crown = TourneyCrown(player);
    if (!crown || !*crown) return;
    (*crown)->remainingLifePoints = std::max(0, (*crown)->remainingLifePoints - 1);
    ++player.tourneyCrownHits;
}

void SuperCrownTakeDamageSimulated(PlayerManager& player) {
    if (player.superCrown) --player.superCrown->simulatedRemainingLifePoints;
}

void TourneySuperCrownTakeDamageSimulated(PlayerManager& player) {
    auto* crown = TourneyCrown(player);
    if (crown && *crown) --(*crown)->simulatedRemainingLifePoints;
}

}  // namespace BoardPlayerState
