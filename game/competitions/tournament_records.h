#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/record.h"

// Crown tournaments: the crown tier ("basic" on the wire) and the Royale tier ("royale",
// "royal" in the settings keys). Times are server seconds, money is cents.

// Both tiers' periods and the shared crown values, as the server sends them.
struct TournamentSettingsApiData {
    int64_t basicStartTime = 0;
    int64_t basicEndTime = 0;
    int32_t basicMinCrownsRequired = 0;
    int32_t basicCashJackpotAmount = 0;
    int64_t royalStartTime = 0;
    int64_t royalEndTime = 0;
    int32_t royalMinCrownsRequired = 0;
    int32_t royalCashJackpotAmount = 0;
    int32_t diceRollDoublesCrowns = 0;
    int32_t superCrownCrownsMin = 0;
    int32_t superCrownCrownsMax = 0;
    int32_t superCrownMaxAllowedHits = 0;  // super-crown hits of one throw that count on a normal board
    ENGINE_RECORD(TournamentSettingsApiData, basicStartTime, basicEndTime, basicMinCrownsRequired,
                  basicCashJackpotAmount, royalStartTime, royalEndTime, royalMinCrownsRequired,
                  royalCashJackpotAmount, diceRollDoublesCrowns, superCrownCrownsMin, superCrownCrownsMax,
                  superCrownMaxAllowedHits)
};

// One tier's period; built from the server's settings, never read from a reply.
struct TournamentSettingsData {
    int64_t startTime = 0;
    int64_t endTime = 0;
    int32_t minCrownsRequired = 0;
    int32_t cashJackpotAmount = 0;
    ENGINE_RECORD(TournamentSettingsData, startTime, endTime, minCrownsRequired, cashJackpotAmount)
};

struct CrownTournamentSettingsData : TournamentSettingsData {
    CrownTournamentSettingsData() = default;
    explicit CrownTournamentSettingsData(const TournamentSettingsApiData& api)
        : TournamentSettingsData{api.basicStartTime, api.basicEndTime, api.basicMinCrownsRequired,
                                 api.basicCashJackpotAmount} {}
    ENGINE_RECORD_DERIVED(CrownTournamentSettingsData, TournamentSettingsData)
};

struct CrownRoyaleSettingsData : TournamentSettingsData {
    CrownRoyaleSettingsData() = default;
    explicit CrownRoyaleSettingsData(const TournamentSettingsApiData& api)
        : TournamentSettingsData{api.royalStartTime, api.royalEndTime, api.royalMinCrownsRequired,
                                 api.royalCashJackpotAmount} {}
    ENGINE_RECORD_DERIVED(CrownRoyaleSettingsData, TournamentSettingsData)
};

// The crown values both tiers share.
struct CommonTournamentSettingsData {
    int32_t diceRollDoublesCrowns = 0;
    int32_t superCrownCrownsMin = 0;
    int32_t superCrownCrownsMax = 0;
    int32_t superCrownMaxAllowedHits = 0;

    CommonTournamentSettingsData() = default;
    explicit CommonTournamentSettingsData(const TournamentSettingsApiData& api)
        : diceRollDoublesCrowns(api.diceRollDoublesCrowns),
          superCrownCrownsMin(api.superCrownCrownsMin),
          superCrownCrownsMax(api.superCrownCrownsMax),
          superCrownMaxAllowedHits(api.superCrownMaxAllowedHits) {}

    ENGINE_RECORD(CommonTournamentSettingsData, diceRollDoublesCrowns, superCrownCrownsMin, superCrownCrownsMax,
                  superCrownMaxAllowedHits)
};

// The player's standing in one tier.
struct TournamentStatusData {
    bool enrolled = false;  // qualified for the current period
    int32_t crownsTotal = 0;
    int32_t userLeaderboardRank = 0;  // 1 is first; 0 or less: unranked
    bool reset = false;               // the period was reset and results are waiting
    ENGINE_RECORD(TournamentStatusData, enrolled, crownsTotal, userLeaderboardRank, reset)
};

struct CrownTournamentStatusData : TournamentStatusData {
    ENGINE_RECORD_DERIVED(CrownTournamentStatusData, TournamentStatusData)
};

struct CrownRoyaleStatusData : TournamentStatusData {
    bool eligible = false;  // may take part in the Royale tier
    ENGINE_RECORD_DERIVED(CrownRoyaleStatusData, TournamentStatusData, eligible)
};

// One leaderboard row.
struct TournamentLeaderboardEntryData {
    std::optional<std::string> firstName;
    std::optional<std::string> profileImageUrl;  // empty: no picture
    int32_t rank = 0;                            // 1 is first
    int32_t crowns = 0;
    std::optional<std::string> rewardImageUrl;  // the place's prize picture; empty: none
    ENGINE_RECORD(TournamentLeaderboardEntryData, firstName, profileImageUrl, rank, crowns, rewardImageUrl)
};

struct CrownTournamentLeaderboardEntryData : TournamentLeaderboardEntryData {
    ENGINE_RECORD_DERIVED(CrownTournamentLeaderboardEntryData, TournamentLeaderboardEntryData)
};

struct CrownRoyaleLeaderboardEntryData : TournamentLeaderboardEntryData {
    int32_t percentage = 0;       // the place as a whole percentage
    int32_t rewardAmount = 0;     // the place's cash prize, cents
    bool isInCashPosition = true;  // a missing key means a cash place
    ENGINE_RECORD_DERIVED(CrownRoyaleLeaderboardEntryData, TournamentLeaderboardEntryData, percentage, rewardAmount,
                          isInCashPosition)
};
