/*
 * Looks up one tier's records on the player manager and writes their numbers into localized texts.
 * Status and Settings turn a tier into a record pointer or null, and the timer and the tier texts
 * build on them, so a missing manager, a tier without records or an absent record needs no
 * handling of its own further up. Nothing is kept here between calls.
 */
#include "game/competitions/tournament_tier.h"

#include <algorithm>

#include "game/core/server_time.h"
#include "game/player/player_manager.h"
#include "game/ui/text/text_placeholders.h"

namespace TournamentTier {

namespace {

// The pointer leads into the player manager's own optional, so it is good only until that record
// is replaced or reset. Use it at once and don't store it.
template <class T>
const T* Get(const std::optional<T>& record) {
    return record ? &*record : nullptr;
}

// Tests the manager as well as the text, which is why FillGoal1 and FillGoal2 can use Instance()
// without a check of their own.
bool Fillable(const std::string& translation) {
    return !translation.empty() && PlayerManager::Instance();
}

}  // namespace

const TournamentStatusData* Status(TournamentType tier) {
    auto* player = PlayerManager::Instance();
    if (!player) return nullptr;
    if (tier == TournamentType::CROWN) return Get(player->crownTournamentStatusData);
    if (tier == TournamentType::ROYALE) return Get(player->crownRoyaleStatusData);
    return nullptr;
}

const TournamentSettingsData* Settings(TournamentType tier) {
    auto* player = PlayerManager::Instance();
    if (!player) return nullptr;
    if (tier == TournamentType::CROWN) return Get(player->crownTournamentSettingsData);
    if (tier == TournamentType::ROYALE) return Get(player->crownRoyaleSettingsData);
    return nullptr;
}

bool RoyaleEligible() {
    auto* player = PlayerManager::Instance();
    return player && player->crownRoyaleStatusData && player->crownRoyaleStatusData->eligible;
}

int64_t SecondsLeft(TournamentType tier) {
    const auto* settings = Settings(tier);
    // An end of 1000 gives 60 at time 940 and 0 at time 1030, where the difference is -30. The
    // explicit int64_t is needed because the literal 0 is an int and std::max wants both arguments
    // of one type.
    return settings ? std::max<int64_t>(0, settings->endTime - ServerTime::Current()) : 0;
}

void FillRequirement(std::string& translation, TournamentType tier) {
    if (!Fillable(translation)) return;
    if (const auto* settings = Settings(tier))
        TextPlaceholders::Fill(translation, "{CRW_REQ}", std::to_string(settings->minCrownsRequired));
}

void FillProgress(std::string& translation, TournamentType tier) {
    if (!Fillable(translation)) return;
    const auto* status = Status(tier);
    const auto* settings = Settings(tier);
    // Both records are required before either number is written, so a text never shows the
    // player's crowns beside a raw {CRW_REQ}.
    if (!status || !settings) return;
    TextPlaceholders::Fill(translation, "{CRW}", std::to_string(status->crownsTotal));
    TextPlaceholders::Fill(translation, "{CRW_REQ}", std::to_string(settings->minCrownsRequired));
}

void FillTimer(std::string& translation, TournamentType tier) {
    // SecondsLeft gives 0 for a missing period as well as for one that has ended. This check tells
    // them apart, so only a known period is written as a time.
    if (!Fillable(translation) || !Settings(tier)) return;
    TextPlaceholders::Fill(translation, "{CRW_TIMER}", ServerTime::GetTimeAsString(SecondsLeft(tier)));
}

void FillGoal1(std::string& translation) {
    if (!Fillable(translation)) return;
    // A minimum of 5 and a maximum of 10 are written as "5-10".
    if (const auto* common = Get(PlayerManager::Instance()->commonTournamentSettingsData))
        TextPlaceholders::Fill(translation, "{CRW_GOAL1}",
                               std::to_string(common->superCrownCrownsMin) + "-" +
                                   std::to_string(common->superCrownCrownsMax));
}

void FillGoal2(std::string& translation) {
    if (!Fillable(translation)) return;
    if (const auto* common = Get(PlayerManager::Instance()->commonTournamentSettingsData))
        TextPlaceholders::Fill(translation, "{CRW_GOAL2}", std::to_string(common->diceRollDoublesCrowns));
}

}  // namespace TournamentTier
