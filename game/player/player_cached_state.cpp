/*
 * Rewrites groups of cached fields in place: one method empties the game records, the other
 * unpacks the tournament part of a game data answer. Neither tells listeners about the change.
 */
#include "game/player/player_cached_state.h"

// After this call most of these optionals hold an empty record, so has_value() is true for them;
// only the three reset() below become absent.
void PlayerCachedState::ResetGameRecords() {
    diceGameStartData = DiceGameStartData{};
    nextDiceGameStartData = NextDiceGameStartData{};
    diceGameEndData = DiceGameEndData{};
    diceGameProgressStartData = DiceGameProgressStartData{};
    collectJackpotRewardData = RewardResultData{};
    freeDailyRolls = FreeDailyRollsData{};
    freeDailyRollsRewardData = RewardResultData{};
    giftCardOrderHistoryList = std::vector<Order>{};
    cashOrderHistoryList = std::vector<CashOrderData>{};
    rewardsList = std::vector<RewardData>{};
    membershipCardData = MembershipCardData{};
    offerWallClaimedReward = RewardResultData{};
    rollMultipliers = std::vector<RollMultiplierData>{};
    varnelData = VarnelData{};
    atmAttackReportData = ATMAttackReportData{};
    cashoutRewardData = CashoutRewardData{};
    atmAttackMinigameSessionUpdateData.reset();
    playerTourneySessionData.reset();
    playerTourneyEndSessionData.reset();
    miniGameId.clear();
}

void PlayerCachedState::StoreTournamentGameData(const TournamentGameDataApiData& data) {
    // An answer without settings keeps the three records built from an earlier one.
    if (data.tournamentSettings) {
        commonTournamentSettingsData = CommonTournamentSettingsData(*data.tournamentSettings);
        crownTournamentSettingsData = CrownTournamentSettingsData(*data.tournamentSettings);
        crownRoyaleSettingsData = CrownRoyaleSettingsData(*data.tournamentSettings);
    }
    // Unlike the settings, these three are overwritten on every call.
    crownTournamentStatusData = data.basicTournamentStatus;
    crownRoyaleStatusData = data.royaleTournamentStatus;
    superCrown = data.superCrown;
}
