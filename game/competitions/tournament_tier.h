#pragma once
#include <cstdint>
#include <string>

#include "game/competitions/tournament_records.h"
#include "game/core/global_enums.h"

// What the tournament pages read of one tier, and the placeholders their texts share. Every reader
// tolerates a record that has not arrived yet.
namespace TournamentTier {

using TournamentType = GlobalEnums::TournamentType;

// The tier's status and period; none for NONE, without the player manager or before the record.
const TournamentStatusData* Status(TournamentType tier);
const TournamentSettingsData* Settings(TournamentType tier);
// The Royale status's eligibility; false without it.
bool RoyaleEligible();
// Seconds to the tier's period end, never below 0; 0 without the period.
int64_t SecondsLeft(TournamentType tier);

// The text hooks: each rewrites a fresh translation. An empty translation or a missing player
// manager changes nothing; a placeholder whose record is missing stays as it is.
void FillRequirement(std::string& translation, TournamentType tier);  // "{CRW_REQ}"
void FillProgress(std::string& translation, TournamentType tier);     // "{CRW}", then "{CRW_REQ}"
void FillTimer(std::string& translation, TournamentType tier);        // "{CRW_TIMER}"
void FillGoal1(std::string& translation);                             // "{CRW_GOAL1}": "min-max"
void FillGoal2(std::string& translation);                             // "{CRW_GOAL2}"

}  // namespace TournamentTier
