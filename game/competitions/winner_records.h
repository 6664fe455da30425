#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// One row of a winners list.
struct WinnerData {
    std::optional<std::string> firstName;
    std::optional<std::string> profileImageUrl;  // may be missing or empty
    std::optional<std::string> countryCode;      // two letters
    std::optional<std::string> type;             // a CashoutRewardType name
    int32_t winAmount = 0;                       // cents
    int64_t createdAt = 0;                       // server seconds

    std::optional<GlobalEnums::CashoutRewardType> GetRewardType() const {
        return type ? engine::EnumFromName<GlobalEnums::CashoutRewardType>(*type) : std::nullopt;
    }
    // Newer first: -1 when this one was won later than `other`, 1 when earlier, 0 when at the same time.
    int CompareTo(const WinnerData& other) const {
        if (createdAt > other.createdAt) return -1;
        if (createdAt < other.createdAt) return 1;
        return 0;
    }

    ENGINE_RECORD(WinnerData, firstName, profileImageUrl, countryCode, type, winAmount, createdAt)
};

// One row of the crown and Royale winners replies.
struct TournamentWinnerEntryData {
    std::optional<std::string> firstName;
    std::optional<std::string> profileImageUrl;
    std::optional<std::string> countryCode;
    std::optional<std::string> rewardType;  // a CashoutRewardType name
    int32_t rewardAmount = 0;               // cents
    std::optional<std::string> rewardImageUrl;
    int64_t jackpotClaimTime = 0;  // server seconds

    WinnerData ToWinnerData() const {
        WinnerData winner;
        winner.firstName = firstName;
        winner.profileImageUrl = profileImageUrl;
        winner.countryCode = countryCode;
        winner.type = rewardType;
        winner.winAmount = rewardAmount;
        winner.createdAt = jackpotClaimTime;
        return winner;
    }

    ENGINE_RECORD(TournamentWinnerEntryData, firstName, profileImageUrl, countryCode, rewardType, rewardAmount,
                  rewardImageUrl, jackpotClaimTime)
};
