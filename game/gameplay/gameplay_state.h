#pragma once
#include <string_view>

#include "engine/data/enum_names.h"

// The states of one world visit, numbered as the screens and the tutorial steps compare them.
enum class GameplayState {
    None = 0,
    Init,
    CreateWorld,
    OnboardingAfterCreateWorld,
    InAppUpdatesFlexible,
    SessionStartPopups,
    OutOfRollsStart,
    OnboardingBeforeGetRollStart,
    GetRollStart,
    OnboardingBeforeRollReady,
    RollReady,
    Rolling,
    GetRollEnd,
    OnboardingOnRollEnd,
    RollCollectAnim,
    OnboardingAfterRollCollectAnim,
    CashoutRollCollectAnim,
    OnboardingAfterGetRollEnd,
    CheckJackpotWon,
    JackpotWon,
    CheckGetMCH,
    GetMCH,
    CheckMCHCompleted,
    MCHCompleted,
    CheckMCHUnlocked,
    MCHUnlocked,
    CheckRollStart,
    OutOfRolls,
    JackpotManualResetNoPopup,
    JackpotManualResetShowPopup,
    JackpotAutoServerResetShowPopup,
    EndGamePopup,
    CheckStartRateUs,
    StartRateUs,
    CheckEndRateUs,
    EndRateUs,
    GetFreeRolls,
    TriggerCashoutMinigame,
    CashoutMinigameCollectAnim,
    OnboardingBeforeTriggerAttackMinigame,
    TriggerAttackMinigame,
    WatchIAAd,
    WatchAnAd,
    BoardReset,
    BreakablesAdjust,
    TournamentReset,
    CheckTournamentReset,
};

inline constexpr int kGameplayStateCount = 47;

// The state's name as the state log line writes it; empty for a value outside the list.
std::string_view GameplayStateName(GameplayState state);

template <>
struct engine::EnumNames<GameplayState> {
    static std::span<const std::pair<GameplayState, std::string_view>> Table();
};
