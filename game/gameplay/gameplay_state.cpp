/*
 * Maps the GameplayState numbers to their printable names through one table fixed at compile time.
 * GameplayStateName looks up a single state in it by position, while EnumNames hands out the whole
 * table for generic enum code. Both rest on row i holding the state numbered i, which a
 * compile-time check enforces, so a lookup needs no search.
 */
#include "game/gameplay/gameplay_state.h"

#include <array>

namespace {

using S = GameplayState;

// A state added to the enum needs a row at the same position here and a higher
// kGameplayStateCount. A row left out leaves a value-initialised last entry, whose state is None
// (0) instead of 46, so the order check stops the build.
constexpr std::array<std::pair<GameplayState, std::string_view>, kGameplayStateCount> kNames{{
    {S::None, "None"},
    {S::Init, "Init"},
    {S::CreateWorld, "CreateWorld"},
    {S::OnboardingAfterCreateWorld, "OnboardingAfterCreateWorld"},
    {S::InAppUpdatesFlexible, "InAppUpdatesFlexible"},
    {S::SessionStartPopups, "SessionStartPopups"},
    {S::OutOfRollsStart, "OutOfRollsStart"},
    {S::OnboardingBeforeGetRollStart, "OnboardingBeforeGetRollStart"},
    {S::GetRollStart, "GetRollStart"},
    {S::OnboardingBeforeRollReady, "OnboardingBeforeRollReady"},
    {S::RollReady, "RollReady"},
    {S::Rolling, "Rolling"},
    {S::GetRollEnd, "GetRollEnd"},
    {S::OnboardingOnRollEnd, "OnboardingOnRollEnd"},
    {S::RollCollectAnim, "RollCollectAnim"},
    {S::OnboardingAfterRollCollectAnim, "OnboardingAfterRollCollectAnim"},
    {S::CashoutRollCollectAnim, "CashoutRollCollectAnim"},
    {S::OnboardingAfterGetRollEnd, "OnboardingAfterGetRollEnd"},
    {S::CheckJackpotWon, "CheckJackpotWon"},
    {S::JackpotWon, "JackpotWon"},
    {S::CheckGetMCH, "CheckGetMCH"},
    {S::GetMCH, "GetMCH"},
    {S::CheckMCHCompleted, "CheckMCHCompleted"},
    {S::MCHCompleted, "MCHCompleted"},
    {S::CheckMCHUnlocked, "CheckMCHUnlocked"},
    {S::MCHUnlocked, "MCHUnlocked"},
    {S::CheckRollStart, "CheckRollStart"},
    {S::OutOfRolls, "OutOfRolls"},
    {S::JackpotManualResetNoPopup, "JackpotManualResetNoPopup"},
    {S::JackpotManualResetShowPopup, "JackpotManualResetShowPopup"},
    {S::JackpotAutoServerResetShowPopup, "JackpotAutoServerResetShowPopup"},
    {S::EndGamePopup, "EndGamePopup"},
    {S::CheckStartRateUs, "CheckStartRateUs"},
    {S::StartRateUs, "StartRateUs"},
    {S::CheckEndRateUs, "CheckEndRateUs"},
    {S::EndRateUs, "EndRateUs"},
    {S::GetFreeRolls, "GetFreeRolls"},
    {S::TriggerCashoutMinigame, "TriggerCashoutMinigame"},
    {S::CashoutMinigameCollectAnim, "CashoutMinigameCollectAnim"},
    {S::OnboardingBeforeTriggerAttackMinigame, "OnboardingBeforeTriggerAttackMinigame"},
    {S::TriggerAttackMinigame, "TriggerAttackMinigame"},
    {S::WatchIAAd, "WatchIAAd"},
    {S::WatchAnAd, "WatchAnAd"},
    {S::BoardReset, "BoardReset"},
    {S::BreakablesAdjust, "BreakablesAdjust"},
    {S::TournamentReset, "TournamentReset"},
    {S::CheckTournamentReset, "CheckTournamentReset"},
}};

// The table is indexed by the state's number.
constexpr bool InOrder() {
    // Compares numbers only; a misspelt name in a row would still pass.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (static_cast<size_t>(kNames[i].first) != i) return false;
    return true;
}
static_assert(InOrder());

}  // namespace

// The span views an array with static storage, so callers may keep it for the whole run.
std::span<const std::pair<GameplayState, std::string_view>> engine::EnumNames<GameplayState>::Table() {
    return kNames;
}

std::string_view GameplayStateName(GameplayState state) {
    // A negative value turns into a huge index here, so the one comparison below rejects values on
    // both sides of the range. RollReady is 10 and reads row 10; 47 fails 47 < 47 and gives an
    // empty view.
    const auto index = static_cast<size_t>(state);
    return index < kNames.size() ? kNames[index].second : std::string_view{};
}
