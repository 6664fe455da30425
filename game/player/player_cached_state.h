/*
 * Holds what the server last said about the player, along with session flags, as plain fields with
 * no locking or change events. Most records are optionals, so a reader has to test for presence
 * before using one, while plain numbers and flags start at a default that looks the same as a real
 * value. ResetGameRecords covers only some of the fields; the others keep their value until their
 * own writer changes them.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/competitions/tournament_records.h"
#include "game/competitions/tourney_records.h"
#include "game/competitions/winner_records.h"
#include "game/gameplay/dice_game_progress_start_data.h"
#include "game/gameplay/dice_game_records.h"
#include "game/gameplay/roll_multiplier_data.h"
#include "game/homepage/varnel_records.h"
#include "game/minigames/atm_attack_records.h"
#include "game/minigames/cashout_records.h"
#include "game/net/requests/tournament_game_data.h"
#include "game/player/player_records.h"
#include "game/store/ad_records.h"
#include "game/store/free_daily_rolls_data.h"
#include "game/store/membership_card_data.h"
#include "game/store/offer_wall_records.h"
#include "game/store/reward_order_records.h"
#include "game/worlds/world_records.h"

// The player manager's cached server state, grouped as the game's operations write it. Other
// subsystems read these fields directly; a record that has not arrived yet is absent.
struct PlayerCachedState {
    // dice game and worlds
    std::optional<DiceGameStartData> diceGameStartData;
    // Replaced by an empty record, not made absent, each time PlayerManager::EnterWorld runs.
    std::optional<NextDiceGameStartData> nextDiceGameStartData;
    std::optional<DiceGameEndData> diceGameEndData;
    std::optional<DiceGameProgressStartData> diceGameProgressStartData;
    // Survives ResetGameRecords, unlike the start and end records around it.
    std::string previousGameId;
    std::optional<RewardResultData> collectJackpotRewardData;
    std::optional<DiceGameSessionData> diceGameSessionData;
    int32_t rollsUntilNextAdOportunity = 0;
    // Written by PlayerManager::EnterWorld, which also clears the re-entry flag below.
    std::string enteredWorldId;
    bool reEnterWorldFromCashoutMinigame = false;
    bool boardReset = false;
    bool boardResetWithBreakablesCleared = false;
    int32_t crownHits = 0;
    bool newWorldUnlocked = false;
    bool enteredBoardGame = false;

    // balance, free rolls, roll multipliers, app status
    std::optional<FreeDailyRollsData> freeDailyRolls;
    std::optional<RewardResultData> freeDailyRollsRewardData;
    int32_t freeDailyRollsValue = 0;
    // This amount, the frequency and the threshold are copied together from one game data answer,
    // so they belong to the same set of rules.
    int32_t freeRollsAmount = 0;
    int64_t freeRollsFrequencySeconds = 0;
    int32_t freeRollsMaximumThreshold = 0;
    // Absent before the first reset and an empty list after it;
    // PlayerManager::GetCurrentRollMultiplierValue answers 1 in both cases.
    std::optional<std::vector<RollMultiplierData>> rollMultipliers;
    // A position in rollMultipliers, not a multiplier. A new list from the server does not reset
    // it, so it can point past the end and has to be range-checked before use.
    int32_t currentRollMultiplierIndex = 0;
    // ResetGameRecords leaves this alone; PlayerManager::ResetUser clears it separately, before it
    // resets the onboarding.
    std::optional<UserAppStatus> userAppStatus;
    // Empty until someone assigns it, and calling an empty std::function throws, so test it first.
    std::function<void()> OnMultiplierUnlockComplete;

    // rewarded ads
    std::optional<AdDeliveryData> adDeliveryData;
    int32_t rollsPerRewardedVideo = 0;
    std::optional<RewardResultData> claimAdWatchRollsReward;
    std::vector<RewardResultData> adRewards;
    std::vector<ZindleStrikeRewardResultData> adRewardsZindleStrike;
    bool IsFromMoreRollsPopup = false;

    // welcome bonus, offer wall, rate-us, hints
    int32_t welcomeBonusRewardRolls = 0;
    // Not cleared by ResetGameRecords, although the claimed reward below is.
    std::optional<std::vector<OfferWallResultData>> offerWallRewards;
    std::optional<RewardResultData> offerWallClaimedReward;
    bool rateUsPopupPerSessionShown = false;
    bool didShowRateUsThisSession = false;
    bool breakablesHintPerSessionShown = false;
    bool securityPopupPerSessionShown = false;
    bool didShowCrownRoyaleUnlockedHintThisSession = false;

    // rewards catalogue, orders, membership card, cash-out
    std::optional<std::vector<RewardData>> rewardsList;
    // A copy held by value, so replacing rewardsList neither updates nor invalidates it.
    std::optional<RewardData> selectedRewardData;
    bool StoreOpen = false;
    std::string paypalImageURL;
    std::optional<std::vector<Order>> giftCardOrderHistoryList;
    std::optional<std::vector<CashOrderData>> cashOrderHistoryList;
    std::optional<Order> selectedGiftCardOrderItemData;
    std::optional<CashOrderData> selectedCashOrderItemData;
    std::optional<MembershipCardData> membershipCardData;
    std::optional<CashoutRewardData> cashoutRewardData;
    int32_t atmCashBeforeCashOut = 0;
    std::string miniGameId;
    std::vector<WinnerData> cashoutWinners;

    // Varnel and attacks
    std::optional<VarnelData> varnelData;
    std::optional<ATMAttackReportData> atmAttackReportData;
    // Absent after ResetGameRecords, where the report above becomes an empty record.
    std::optional<ATMAttackMinigameSessionUpdateData> atmAttackMinigameSessionUpdateData;

    // crown tournaments and Royale
    std::optional<CommonTournamentSettingsData> commonTournamentSettingsData;
    std::optional<CrownTournamentSettingsData> crownTournamentSettingsData;
    std::optional<CrownTournamentStatusData> crownTournamentStatusData;
    std::optional<CrownRoyaleSettingsData> crownRoyaleSettingsData;
    std::optional<CrownRoyaleStatusData> crownRoyaleStatusData;
    std::optional<SuperCrownData> superCrown;
    std::optional<std::vector<CrownTournamentLeaderboardEntryData>> currentCrownTournamentLeaderboard;
    // Stays 0 until it is written, so 0 cannot be told apart from a rank that has not arrived.
    int32_t currentCrownTournamentLeaderboardCurrentUserRank = 0;
    std::optional<std::vector<CrownRoyaleLeaderboardEntryData>> currentCrownRoyaleLeaderboard;
    std::optional<CrownRoyaleLeaderboardEntryData> currentCrownRoyaleLeaderboardCurrentUser;
    std::optional<std::vector<CrownTournamentLeaderboardEntryData>> previousCrownTournamentLeaderboard;
    int32_t previousCrownTournamentLeaderboardCurrentUserRank = 0;
    std::optional<std::vector<CrownRoyaleLeaderboardEntryData>> previousCrownRoyaleLeaderboard;
    std::optional<CrownRoyaleLeaderboardEntryData> previousCrownRoyaleLeaderboardCurrentUser;
    std::optional<std::vector<TournamentWinnerEntryData>> crownTournamentWinners;
    std::optional<std::vector<TournamentWinnerEntryData>> crownRoyaleWinners;
    // Searched by currency code in PlayerManager::CrownTournamentRewardTypeAvailable, where an
    // absent list counts as holding no reward.
    std::optional<std::vector<RewardResultData>> crownTournamentRewards;
    std::optional<std::vector<RewardResultData>> crownRoyaleRewards;
    bool tournamentResetApiFlowStarted = false;
    int64_t getTournamentDataAfterResetDelay = 60;
    int64_t getTournamentDataAfterResetRetryDelay = 60;
    int64_t getTournamentDataLastRequestTime = 0;

    // cash tourneys
    std::optional<std::vector<TourneyData>> availableTourneys;
    // Held by value: refreshing availableTourneys leaves the selection as it was when chosen.
    std::optional<TourneyData> selectedAvailableTourneyData;
    // This record and the end-session one below are made absent by ResetGameRecords, so presence
    // means one was stored since the last reset.
    std::optional<PlayerTourneySessionUpdateData> playerTourneySessionData;
    std::optional<PlayerTourneySessionData> playerTourneyEndSessionData;
    // Reads 15 until a game data answer brings the player's own number.
    int32_t rollsRemainingToUnlockTourney = 15;
    std::optional<std::vector<TourneyHistoryData>> tourneyHistory;
    std::optional<TourneyHistoryData> selectedTourneyHistoryData;
    std::optional<TourneyHistoryData> selectedRefundableTourneyHistoryData;
    std::optional<std::vector<TourneyLeaderboardEntryData>> tourneyCurrentleaderboard;
    std::optional<TourneyLeaderboardEntryData> tourneyCurrentleaderboardCurrentUser;
    int32_t tourneyCrownHits = 0;
    std::string lastJoinAttemptTemplateId;

    // Fresh, empty game records; the per-session records dropped.
    void ResetGameRecords();
    // The crown-tournament fields from the game data's tournament part.
    void StoreTournamentGameData(const TournamentGameDataApiData& data);
};
