#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"
#include "game/homepage/varnel_records.h"
#include "game/store/ad_records.h"

// The server's view of one ATM attack session.
struct ATMAttackMinigameStateData {
    std::optional<std::string> phase;   // an AttackMinigamePhase name: "PHASE_1" shield up, "PHASE_2" down
    std::optional<std::string> status;  // an AttackMinigameStatus name
    int32_t diceThrowsLeft = 0;
    float energyFieldLevel = 0.0f;  // shield energy, 1 full to 0 empty
    bool alarmTriggered = false;
    bool atmMachineHit = false;
    int32_t maxCashToSteal = 0;  // cents
    int32_t maxEnergyToDrain = 0;
    int32_t currentCashToSteal = 0;  // cents
    int32_t currentEnergyDrained = 0;
    int32_t multiplierIndex = 0;  // into the player's roll multipliers

    std::optional<GlobalEnums::AttackMinigamePhase> GetPhase() const {
        return phase ? engine::EnumFromName<GlobalEnums::AttackMinigamePhase>(*phase) : std::nullopt;
    }
    std::optional<GlobalEnums::AttackMinigameStatus> GetStatus() const {
        return status ? engine::EnumFromName<GlobalEnums::AttackMinigameStatus>(*status) : std::nullopt;
    }

    ENGINE_RECORD(ATMAttackMinigameStateData, phase, status, diceThrowsLeft, energyFieldLevel, alarmTriggered,
                  atmMachineHit, maxCashToSteal, maxEnergyToDrain, currentCashToSteal, currentEnergyDrained,
                  multiplierIndex)
};

// A started session, as the dice game end and the revenge replies carry it.
struct ATMAttackMinigameSessionData {
    std::optional<std::string> attackMinigameId;
    std::optional<ATMAttackMinigameStateData> state;
    ENGINE_RECORD(ATMAttackMinigameSessionData, attackMinigameId, state)
};

// The running session; each throw's answer replaces all three fields.
struct ATMAttackMinigameSessionUpdateData {
    std::optional<std::string> attackMinigameId;
    std::optional<ATMAttackMinigameStateData> state;
    std::vector<RewardResultData> rewardList;
    ENGINE_RECORD(ATMAttackMinigameSessionUpdateData, attackMinigameId, state, rewardList)
};

// One attack the player suffered.
struct AttackUserData {
    std::optional<std::string> uid;  // the attacker, target of a revenge
    int64_t attackTime = 0;          // server seconds
    int32_t stolenAtmCash = 0;       // cents
    std::optional<VarnelProfile> profile;
    ENGINE_RECORD(AttackUserData, uid, attackTime, stolenAtmCash, profile)
};

// The attacks suffered, filled from the attack list reply ("nextRevengeTime", "revengeItems").
struct ATMAttackReportData {
    int64_t nextRevengeTime = 0;  // server seconds; 0 or less: no revenge
    std::vector<AttackUserData> attacks;  // in the server's order
    ENGINE_RECORD(ATMAttackReportData, nextRevengeTime, attacks)
};
