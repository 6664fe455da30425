/*
 * Groups the crown-tournament records, each optional, so any of them can be absent without
 * affecting the others.
 */
#pragma once
#include <optional>

#include "engine/data/record.h"
#include "game/competitions/tournament_records.h"
#include "game/worlds/world_records.h"

// The player's crown-tournament state inside the game data.
struct TournamentGameDataApiData {
    std::optional<CrownTournamentStatusData> basicTournamentStatus;
    std::optional<CrownRoyaleStatusData> royaleTournamentStatus;
    std::optional<TournamentSettingsApiData> tournamentSettings;
    std::optional<SuperCrownData> superCrown;
    // The macro names each field again, so a field added or renamed above must change here too.
    ENGINE_RECORD(TournamentGameDataApiData, basicTournamentStatus, royaleTournamentStatus, tournamentSettings,
                  superCrown)
};
