#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "game/core/global_enums.h"
#include "game/gameplay/jackpot.h"
#include "game/worlds/world_records.h"

// The player's server state and the two player files. Server records are filled from reply JSON
// by field name; a key missing from a reply leaves the field as it was.

struct Balance {
    std::optional<std::string> uid;
    int32_t tokens = 0;
    int32_t rolls = 0;
    int64_t refillTime = 0;  // server seconds of the next refill; 0 or less: none pending
    int32_t atmCash = 0;     // cents
    int32_t atmAlarm = 0;
    int32_t atmEnergy = 0;
    int32_t atmEnergyMax = 0;
    ENGINE_RECORD(Balance, uid, tokens, rolls, refillTime, atmCash, atmAlarm, atmEnergy, atmEnergyMax)
};

struct PlayerWorldProgressData {
    std::string worldId;
    std::string nextWorldId;  // empty for the last world
    int32_t tokensToUnlockNext = 0;
    int32_t collectedTokens = 0;
    GlobalEnums::WorldStatus worldStatus = GlobalEnums::WorldStatus::Locked;  // a number on the wire
    std::optional<Jackpot> jackpot;
    int32_t jackpotBonusToken = 0;
    int32_t breakablesCount = 0;
    int32_t breakablesCountMax = 0;
    ENGINE_RECORD(PlayerWorldProgressData, worldId, nextWorldId, tokensToUnlockNext, collectedTokens, worldStatus,
                  jackpot, jackpotBonusToken, breakablesCount, breakablesCountMax)
};

struct PlayerData {
    Balance balance;
    std::vector<PlayerWorldProgressData> worldDefinitionDTOs;
    ENGINE_RECORD(PlayerData, balance, worldDefinitionDTOs)
};

// One world's progress in dice-game-end and jackpot replies.
struct UserProgressData {
    std::optional<std::string> worldId;
    int32_t collectedTokens = 0;
    bool hasUnlockedNextWorld = false;
    int64_t nextWorldResetTime = 0;
    int32_t breakablesCount = 0;
    ENGINE_RECORD(UserProgressData, worldId, collectedTokens, hasUnlockedNextWorld, nextWorldResetTime,
                  breakablesCount)
};

struct UserAccount {
    std::optional<std::string> uid;
    std::optional<std::string> email;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    bool connected = false;
    std::optional<std::string> profileImageUrl;
    std::optional<std::string> createdAt;
    std::optional<std::string> lastAuthAt;
    std::optional<std::string> countryCode;
    std::optional<std::string> status;  // "ACTIVE", "DELETED" or "BLOCKED"
    ENGINE_RECORD(UserAccount, uid, email, firstName, lastName, connected, profileImageUrl, createdAt, lastAuthAt,
                  countryCode, status)
};

struct UserAppStatus {
    std::optional<std::string> uid;
    bool welcomeBonusRolls = false;
    bool socialConnect = false;
    bool multiplierUnlocked = false;
    std::optional<std::string> onBoardingStep;  // a step name; "NORMAL_FLOW" after the tutorial
    ENGINE_RECORD(UserAppStatus, uid, welcomeBonusRolls, socialConnect, multiplierUnlocked, onBoardingStep)
};

struct PlayerTourneySessionData {
    std::optional<std::string> instanceId;
    std::optional<std::string> templateId;
    std::optional<std::string> sessionState;  // a TourneyPlayerSessionState name
    int32_t score = 0;
    int32_t sessionDuration = 0;  // seconds
    int64_t createTime = 0;
    int64_t lastUpdateTime = 0;
    std::optional<SuperCrownData> superCrown;
    std::vector<int32_t> nextDice;
    ENGINE_RECORD(PlayerTourneySessionData, instanceId, templateId, sessionState, score, sessionDuration, createTime,
                  lastUpdateTime, superCrown, nextDice)
};

struct PlayerTourneySessionUpdateData : PlayerTourneySessionData {
    int32_t crownsWonHit = 0;
    int32_t crownsWonDouble = 0;
    bool hasDestroyedSuperCrown = false;
    ENGINE_RECORD_DERIVED(PlayerTourneySessionUpdateData, PlayerTourneySessionData, crownsWonHit, crownsWonDouble,
                          hasDestroyedSuperCrown)
};

// The login record, file "pcd.dat". Holds the bearer and provider tokens: never log it.
struct PlayerCredentials {
    std::string playerId;
    std::string jwtToken;
    std::string socialToken;
    std::string socialId;  // empty (guest), "FACEBOOK", "GOOGLE" or "APPLE"
    std::string playerFirstName;
    std::string playerLastName;
    std::string playerEmail;
    std::string playerRedeemEmail;
    std::string paypalInfo;
    std::string playerGUID;  // lower-case 8-4-4-4-12 hex
    std::string createdAt;
    ENGINE_RECORD(PlayerCredentials, playerId, jwtToken, socialToken, socialId, playerFirstName, playerLastName,
                  playerEmail, playerRedeemEmail, paypalInfo, playerGUID, createdAt)
};

// Device-local settings, hint flags and times, file "pld.dat".
struct PlayerLocalData {
    struct RedDotLastDimissed {
        GlobalEnums::RedDotSource source = GlobalEnums::RedDotSource::TourneyButton;  // a number on the wire
        int64_t date = 0;  // ticks (100 ns since 0001-01-01) of local midnight of the dismissal day
        ENGINE_RECORD(RedDotLastDimissed, source, date)
    };

    bool soundOn = true;
    bool vibration = true;
    bool ratedGame = false;
    bool rateUsAfterFreeDailyRollShown = false;
    int64_t sessions = 0;
    std::string lastLevelPlayed;
    bool didShowLastWorldCompletedPopup = false;
    std::optional<std::string> profilePicturePath;  // absent when no picture is known
    int64_t rewardsToolTipForMCExpireTime = 0;
    bool didShowBikeHint = true;
    bool didShowATMEnergyAfterCashoutHint = false;
    bool didShowATMEnergyFirstFindHint = false;
    bool didShowATMCashFirstFindHint = false;
    int64_t inAppUpdatesFlexibleLastShowTime = 0;
    bool didShowBreakablesHint = false;
    int64_t breakablesToolTipLastShowTime = 0;
    bool isNewJackpotFirstWorld = true;
    bool isNewJackpotSecondWorld = true;
    int64_t breakablesResetTime = 0;
    bool didShowCrownRoyaleUnlockedHint = false;
    bool didShowVarnelsCashUnlockedHint = false;
    int32_t lastUsedMultiplierIndex = 0;
    std::vector<RedDotLastDimissed> redDotsLastDismissed;
    std::string lastEnteredTourneyInstanceId;
    ENGINE_RECORD(PlayerLocalData, soundOn, vibration, ratedGame, rateUsAfterFreeDailyRollShown, sessions,
                  lastLevelPlayed, didShowLastWorldCompletedPopup, profilePicturePath, rewardsToolTipForMCExpireTime,
                  didShowBikeHint, didShowATMEnergyAfterCashoutHint, didShowATMEnergyFirstFindHint,
                  didShowATMCashFirstFindHint, inAppUpdatesFlexibleLastShowTime, didShowBreakablesHint,
                  breakablesToolTipLastShowTime, isNewJackpotFirstWorld, isNewJackpotSecondWorld, breakablesResetTime,
                  didShowCrownRoyaleUnlockedHint, didShowVarnelsCashUnlockedHint, lastUsedMultiplierIndex,
                  redDotsLastDismissed, lastEnteredTourneyInstanceId)
};
