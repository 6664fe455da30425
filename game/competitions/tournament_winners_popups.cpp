/*
 * Fills two winners pages from the lists on the player manager: each Init converts its stored
 * entries and passes them to the inherited FillInScrollItemsData with its own winner type.
 */
#include "game/competitions/tournament_winners_popups.h"

#include <optional>
#include <vector>

#include "game/player/player_manager.h"

namespace {

// A list that has not arrived gives an empty vector, just like a list without winners, so the page
// is filled either way.
std::vector<WinnerData> AsWinners(const std::optional<std::vector<TournamentWinnerEntryData>>& entries) {
    std::vector<WinnerData> winners;
    if (entries)
        for (const auto& entry : *entries) winners.push_back(entry.ToWinnerData());
    return winners;
}

}  // namespace

void CrownTournamentWinnersPopup::Init() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    FillInScrollItemsData(AsWinners(player->crownTournamentWinners),
                          WinnerEntry::WinnerType::CrownTournament);
}

void RoyaleTournamentWinnersPopup::Init() {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    FillInScrollItemsData(AsWinners(player->crownRoyaleWinners), WinnerEntry::WinnerType::CrownRoyale);
}
