#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"
#include "game/store/ad_records.h"

// Cash tourneys: templates to join, prizes by place, the events the player entered and their
// leaderboards. States travel as names and are compared as exact text.

// One prize of a template's pool, and the prize of a history row.
struct TourneyPrizePoolReward : RewardResultData {
    int32_t rank = 0;  // the place it pays, 1 is the winner
    ENGINE_RECORD_DERIVED(TourneyPrizePoolReward, RewardResultData, rank)
};

// The prize a template leads with among its per-currency sums: the cash sum, else the rolls sum,
// else the first; none without sums.
inline const RewardResultData* TourneyHeadlinePrize(const std::vector<RewardResultData>& sums) {
    for (const char* code : {"ATM_CASH", "ROLLS"})
        for (const auto& sum : sums)
            if (sum.currencyCode == code) return &sum;
    return sums.empty() ? nullptr : &sums.front();
}

// One template offered to join.
struct TourneyData {
    std::optional<std::string> templateId;  // sent as tourneyId when joining
    std::optional<std::string> name;
    std::optional<std::string> backgroundAsset;  // empty: none
    int32_t sortIndex = 0;
    int32_t entryFee = 0;  // rolls
    int32_t numberOfPlayers = 0;
    int32_t sessionDuration = 0;  // seconds
    bool limitedTimeOnly = false;
    int64_t endTime = 0;
    std::vector<TourneyPrizePoolReward> prizePool;
    int32_t diceRollDoublesCrowns = 0;
    int32_t superCrownCrownsMin = 0;
    int32_t superCrownCrownsMax = 0;
    int32_t superCrownMaxAllowedHits = 0;
    bool freeEntry = false;
    bool interstitialRequired = false;  // an interstitial comes before the join request
    ENGINE_RECORD(TourneyData, templateId, name, backgroundAsset, sortIndex, entryFee, numberOfPlayers,
                  sessionDuration, limitedTimeOnly, endTime, prizePool, diceRollDoublesCrowns, superCrownCrownsMin,
                  superCrownCrownsMax, superCrownMaxAllowedHits, freeEntry, interstitialRequired)
};

// One event the player entered.
struct TourneyHistoryData {
    int32_t rank = 0;
    std::optional<TourneyPrizePoolReward> prize;  // none, or amount 0: no prize
    bool rewardCollected = false;
    int64_t startedAt = 0;  // milliseconds since 1970, unlike the other server times
    int32_t currentPlayersCount = 0;
    std::optional<std::string> state;               // a TourneyInstanceState name
    std::optional<std::string> playerSessionState;  // a TourneyPlayerSessionState name
    std::optional<std::string> tourneyName;
    int32_t totalPlayers = 0;  // also the rows of its leaderboard
    std::optional<std::string> backGroundAsset;
    std::optional<std::string> eventId;  // the instanceId of the player's session in the event
    int32_t entryFee = 0;  // rolls

    std::optional<GlobalEnums::TourneyInstanceState> GetState() const {
        return state ? engine::EnumFromName<GlobalEnums::TourneyInstanceState>(*state) : std::nullopt;
    }
    std::optional<GlobalEnums::TourneyPlayerSessionState> GetPlayerSessionState() const {
        return playerSessionState
                   ? engine::EnumFromName<GlobalEnums::TourneyPlayerSessionState>(*playerSessionState)
                   : std::nullopt;
    }
    // The event is over and its prize is still to be collected.
    bool HasUncollectedPrize() const {
        return state == "COMPLETE" && prize && prize->amount > 0 && !rewardCollected;
    }
    // Whole seconds since the event started at a server time in seconds; the start's milliseconds
    // are dropped before subtracting.
    int64_t SecondsSinceStart(int64_t nowSeconds) const { return nowSeconds - startedAt / 1000; }

    ENGINE_RECORD(TourneyHistoryData, rank, prize, rewardCollected, startedAt, currentPlayersCount, state,
                  playerSessionState, tourneyName, totalPlayers, backGroundAsset, eventId, entryFee)
};

// The prize of a leaderboard row.
struct TourneyPrizeData {
    std::optional<std::string> reason;
    std::optional<std::string> currencyCode;  // a CurrencyType name
    int32_t amount = 0;                       // cents for ATM_CASH, rolls for ROLLS
    int32_t rank = 0;

    std::optional<GlobalEnums::CurrencyType> GetCurrency() const {
        return currencyCode ? engine::EnumFromName<GlobalEnums::CurrencyType>(*currencyCode) : std::nullopt;
    }

    ENGINE_RECORD(TourneyPrizeData, reason, currencyCode, amount, rank)
};

// One row of an event's leaderboard.
struct TourneyLeaderboardEntryData {
    int32_t rank = 0;  // from 1
    std::optional<std::string> firstName;
    std::optional<std::string> profileImageUrl;  // empty: the default picture
    std::optional<std::string> state;            // a TourneyPlayerSessionState name; empty while the seat fills
    int32_t score = 0;
    std::optional<TourneyPrizeData> prize;
    std::optional<std::string> rewardImageUrl;  // picture of a prize that is not cash

    std::optional<GlobalEnums::TourneyPlayerSessionState> GetState() const {
        return state ? engine::EnumFromName<GlobalEnums::TourneyPlayerSessionState>(*state) : std::nullopt;
    }

    ENGINE_RECORD(TourneyLeaderboardEntryData, rank, firstName, profileImageUrl, state, score, prize, rewardImageUrl)
};
