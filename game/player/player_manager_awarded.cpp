// What the last dice game awarded, per currency: plain sums over the two awarded lists of the end
// answer, as the server stored them (no multiplier applied here).
#include <initializer_list>
#include <string_view>

#include "game/player/player_manager.h"

namespace {

// A missing list gives 0, as does a list without a matching type. Otherwise the amounts of all the
// given types add up: for "ATM_CASH_COIN" with 5 and "ATM_CASH_BILL" with 20, asked for together,
// the sum is 25.
int32_t SumOfTypes(const PlayerManager::EndGameRewards& rewards,
                   std::initializer_list<std::string_view> types) {
    if (!rewards) return 0;
    int32_t sum = 0;
    for (const auto& reward : *rewards) {
        // A reward without a type belongs to no currency; it must be skipped before the comparison
        // below dereferences the type.
        if (!reward.type) continue;
        // There is no break after a match, so a type named twice in the list would count its
        // amount twice. The callers below name each type once.
        for (auto type : types)
            if (*reward.type == type) sum += reward.amount;
    }
    return sum;
}

// Picks the public sum that knows which reward types make up the currency. A currency without a
// case gives 0, the same as one that was not won.
int32_t SumForCurrency(const PlayerManager::EndGameRewards& rewards, GlobalEnums::CurrencyType currency) {
    using C = GlobalEnums::CurrencyType;
    switch (currency) {
        case C::TOKENS:
            return PlayerManager::GetTokensAwardedRewardsAmount(rewards);
        case C::ROLLS:
            return PlayerManager::GetRollsAwardedRewardsAmount(rewards);
        case C::ATM_CASH:
            return PlayerManager::GetCashAwardedRewardsAmount(rewards);
        case C::ATM_ENERGY:
            return PlayerManager::GetEnergyAwardedRewardsAmount(rewards);
        case C::ATM_ALARMS:
            return PlayerManager::GetAlarmsAwardedRewardsAmount(rewards);
        case C::ATM_ATTACK:
            return PlayerManager::GetAttacksAwardedRewardsAmount(rewards);
        case C::PUZZLE_PIECE:
            return PlayerManager::GetPuzzlePiecesAwardedRewardsAmount(rewards);
        default:
            return 0;
    }
}

// True at the first reward that is neither tokens nor a no-win. The amount is not looked at, so a
// reward of amount 0 still counts.
bool HoldsScreenReward(const PlayerManager::EndGameRewards& rewards) {
    if (!rewards) return false;
    for (const auto& reward : *rewards)
        if (reward.type && !reward.type->empty() && *reward.type != "NO_WIN" && *reward.type != "TOKENS")
            return true;
    return false;
}

}  // namespace

int32_t PlayerManager::GetTokensAwardedRewardsAmount(const EndGameRewards& rewards) {
    return SumOfTypes(rewards, {"TOKENS"});
}
int32_t PlayerManager::GetRollsAwardedRewardsAmount(const EndGameRewards& rewards) {
    return SumOfTypes(rewards, {"ROLLS"});
}
int32_t PlayerManager::GetCashAwardedRewardsAmount(const EndGameRewards& rewards) {
    // Cash arrives under two reward types, and both count in full as one amount.
    return SumOfTypes(rewards, {"ATM_CASH_COIN", "ATM_CASH_BILL"});
}
int32_t PlayerManager::GetEnergyAwardedRewardsAmount(const EndGameRewards& rewards) {
    // Energy that came from an alarm counts as energy here, not in the alarm sum.
    return SumOfTypes(rewards, {"ATM_ENERGY_SINGLE", "ATM_ENERGY_SMALL", "ATM_ENERGY_MEDIUM",
                                "ATM_ENERGY_LARGE", "ATM_ENERGY_FROM_ALARM"});
}
int32_t PlayerManager::GetAlarmsAwardedRewardsAmount(const EndGameRewards& rewards) {
    return SumOfTypes(rewards, {"ATM_ALARMS"});
}
int32_t PlayerManager::GetAttacksAwardedRewardsAmount(const EndGameRewards& rewards) {
    return SumOfTypes(rewards, {"ATM_ATTACK"});
}
int32_t PlayerManager::GetPuzzlePiecesAwardedRewardsAmount(const EndGameRewards& rewards) {
    return SumOfTypes(rewards, {"PUZZLE_PIECE"});
}

// One qualifying reward in either list is enough; a throw that won nothing but tokens gives false.
bool PlayerManager::HasDiceGameAwardedRewards() const {
    if (!diceGameEndData) return false;
    return HoldsScreenReward(diceGameEndData->awardedBreakableRewards) ||
           HoldsScreenReward(diceGameEndData->awardedUnBreakableRewards);
}

// Gives 0 until an end answer has been stored in diceGameEndData.
int32_t PlayerManager::GetAwardedBreakableRewardsAmount(GlobalEnums::CurrencyType currency) const {
    return diceGameEndData ? SumForCurrency(diceGameEndData->awardedBreakableRewards, currency) : 0;
}

int32_t PlayerManager::GetAwardedUnBreakableRewardsAmount(GlobalEnums::CurrencyType currency) const {
    return diceGameEndData ? SumForCurrency(diceGameEndData->awardedUnBreakableRewards, currency) : 0;
}

// Both parts check for the end data themselves, so no check is needed here.
int32_t PlayerManager::GetDiceGameAwardedRewardsAmount(GlobalEnums::CurrencyType currency) const {
    return GetAwardedBreakableRewardsAmount(currency) + GetAwardedUnBreakableRewardsAmount(currency);
}
