#include "game/competitions/crown_tournament_button.h"

#include "game/player/player_manager.h"

CrownTournamentButton::TournamentType CrownTournamentButton::GetTournamentType() const {
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->crownTournamentStatusData || !player->crownRoyaleStatusData)
        return TournamentType::NONE;
    const auto& royale = *player->crownRoyaleStatusData;
    if (player->crownTournamentStatusData->userLeaderboardRank == 1 && royale.eligible && royale.enrolled)
        return TournamentType::ROYALE;
    return TournamentType::CROWN;
}

bool CrownTournamentButton::GetEnrolled() const {
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->crownTournamentStatusData || !player->crownRoyaleStatusData) return false;
    switch (currentTournamentType) {
        case TournamentType::ROYALE:
            return player->crownRoyaleStatusData->enrolled;
        case TournamentType::CROWN:
            return player->crownTournamentStatusData->enrolled;
        case TournamentType::NONE:
            break;
    }
    return false;
}
