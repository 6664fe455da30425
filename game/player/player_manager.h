#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "game/core/global_enums.h"
#include "game/core/property_table.h"
#include "game/core/singleton.h"
#include "game/net/network_request.h"
#include "game/net/requests/account_requests.h"
#include "game/player/player_cached_state.h"
#include "game/player/player_records.h"

// The player's cached server state and device-local state, the facade of the server operations and
// their completion events. Everything runs on the main thread.
class PlayerManager : public Singleton<PlayerManager>, public PlayerCachedState {
public:
    using RequestPtr = std::shared_ptr<NetworkRequest>;

    PlayerManager();

    // The sign-in kinds as the server and the login record spell them.
    struct SocialType {
        static constexpr const char* None = "";
        static constexpr const char* Facebook = "FACEBOOK";
        static constexpr const char* Google = "GOOGLE";
        static constexpr const char* Apple = "APPLE";
    };

    static constexpr int maxAllowedViews = 10;
    static constexpr int membershipCardPuzzlePiecesCount = 6;

    // --- account, files and login
    PlayerCredentials playerCredentials;
    PlayerData playerData;
    PlayerLocalData playerLocalData;
    std::string playerCredentialsDataFileName = "pcd.dat";
    std::string playerLocalDataFileName = "pld.dat";
    // What a caller redoes once a lost connection is back; recovery runs it once and clears it when
    // the no-connection popup finds the network. The requests that wait (for a token, the player,
    // the connection) are held by the request layer's recovery.
    std::function<void()> RetryActionAfterInternetConnectionLost;
    std::string socialTypeToLoginTo;
    bool getSocialBonus = false;
    bool socialLoginInProgress() const { return socialLoginInProgress_; }
    bool plugingsInitComplete() const { return plugingsInitComplete_; }
    // The outside services have started; they are not started again in this app run.
    void OnPluginsInitComplete() { plugingsInitComplete_ = true; }

    // --- analytics display names
    std::map<std::string, std::string> worldMap, typeMap, socialMap;
    std::map<int, std::string> dieMap;
    // Display names for analytics; empty for an unknown key.
    std::string GetWorldFriendlyName(const std::string& worldId) const;
    std::string GetTypeFriendlyName(const std::string& rewardType) const;
    std::string GetSocialFriendlyName(const std::string& socialType) const;

    // --- events
    engine::Event<> OnUpdatePlayerInventory, OnGetGameDataComplete, OnDiceRollStartComplete, OnDiceRollEndComplete;
    engine::Event<const CostData&> OnCostPaid;
    // The server refused the end report with an answer a re-send cannot change (the game is no
    // longer current, unknown, the stake not allowed): that game is over without an award.
    engine::Event<> OnDiceRollEndRefused;
    engine::Event<> OnUpdatePlayerJackpot, OnJackpotReset, OnCollectJackpotComplete, OnCollectDailyRewardComplete,
        OnDismissFreeDailyRollsComplete, OnGetBalanceComplete, OnGetBalanceCompleteError, OnRollMultiplierChanged,
        OnGetUserAppStatusComplete, OnClaimAdWatchRollsComplete;
    engine::Event<bool> OnClaimAdWatchRollDeliveryComplete, OnClaimAdWatchCashComplete,
        OnClaimWatchAdDoubleRollsComplete, OnClaimWatchAdDoubleTokensComplete, OnClaimWatchAdZindleStrikeComplete,
        OnClaimWatchAdSnakeEyesComplete;
    engine::Event<> OnClaimWelcomeBonusComplete, OnUnclaimedOffersRetrievedComplete, OnClaimOfferWallRewardsComplete,
        OnGetRewardsListComplete, OnGetOrderHistoryComplete, OnGetMembershipCardComplete,
        OnCollectCashoutMinigameRewardComplete, OnCollectCashoutMinigameRedeemComplete, OnGetCashoutWinnersComplete,
        OnPayPalClaimComplete, OnPayPalRetryComplete, OnRetrieveVarnelComplete, OnUpdateATMAttackMinigameComplete,
        OnGetAttacksListComplete, OnRevengeStartComplete, OnGetUserTournamentDataComplete,
        OnGetCurrentCrownTournamentLeaderboardComplete, OnGetCurrentCrownRoyaleLeaderboardComplete,
        OnGetPreviousCrownTournamentLeaderboardComplete, OnGetPreviousCrownRoyaleLeaderboardComplete,
        OnGetTournamentUnclaimedPrizeComplete, OnTournamentResetApiFlowComplete, OnClaimCrownTournamentPrizeComplete,
        OnClaimCrownRoyalePrizeComplete, OnClaimTourneyPrizeComplete, OnGetCrownTournamentWinnersComplete,
        OnGetCrownRoyaleWinnersComplete, OnGetAvailableTourneysComplete, OnJoinTourneyComplete;
    engine::Event<const std::string&> OnJoinTourneyNotActive;
    engine::Event<> OnUpdatePlayerTourneySessionComplete, OnEndPlayerTourneySessionComplete, OnGetTourneyHistory,
        OnGetTourneyLeaderboard, OnRefundPlayerTourneyEntryFeeComplete;
    engine::Event<GlobalEnums::RedDotSource> OnRedDotDimisss;

    // ================================================================== game operations
    // The server operations the screens and the roll loop call, with the queries over what they
    // store. Each sends its call and reports through its event; the handlers fold the answer into
    // the cached state first.

    // --- dice games, world progress and jackpots
    void DiceGameStart();
    // Stores a fresh start marker and announces that the dice game is ready to throw.
    void DiceGameProgressStart();
    void DiceGameEnd(const std::string& worldId, int32_t breakablesCount, int32_t unBreakablesCount);
    void JackpotReset();
    void CollectJackpot();
    void ResetBoardReset() { boardReset = boardResetWithBreakablesCleared = false; }
    // Starts the attack session the answer names; false, and the running session kept, without one.
    bool StartAttackMinigameSession(const std::optional<ATMAttackMinigameSessionData>& data);
    std::string GetWorldNextWorldId(const std::string& worldId) const;
    // Locked for a world the progress list does not hold.
    GlobalEnums::WorldStatus GetWorldProgressStatus(const std::string& worldId) const;
    // The last playable world along the chain from the first one.
    std::string GetLastUnlockedWorldId() const;
    bool IsLastWorldAvailable(const std::string& worldId) const;
    int32_t GetWorldTokensToUnlockNext(const std::string& worldId) const;
    int32_t GetWorldCollectedTokens(const std::string& worldId) const;
    int32_t GetWorldJackpotBonusToken(const std::string& worldId) const;
    // Collected over needed tokens, at most 1; 0 when nothing is needed or the world is unknown.
    float GetWorldProgressPercent(const std::string& worldId) const;
    int64_t GetBreakablesResetTime() const { return playerLocalData.breakablesResetTime; }
    std::string GetStartingBoardID() const { return firstWorldId; }
    std::optional<std::vector<int32_t>> GetWorldJackpotProgress(const std::string& worldId) const;
    int64_t GetWorldJackpotEndTime(const std::string& worldId) const;
    // True unless the world's jackpot says, with its status, that it is not in progress.
    bool IsWorldJackpotInProgress(const std::string& worldId) const;
    // All six doubles rolled, the period still running and the prize not claimed yet.
    bool GetJackpotWon(const std::string& worldId) const;
    // False exactly once per device for each of the first two worlds.
    bool IsJackpotTrackedForWorld(std::string_view worldId);
    // The die value's display name for analytics; empty for a value that is not a face.
    std::string GetDieFriendlyName(int32_t value) const;

    // --- balance, free rolls, multipliers and app status
    bool CanAffordTokens(int32_t amount) const { return playerData.balance.tokens >= amount; }
    bool CanAffordRolls(int32_t amount) const { return playerData.balance.rolls >= amount; }
    int32_t GetTokensBalance() const { return playerData.balance.tokens; }
    int32_t GetRollsBalance() const { return playerData.balance.rolls; }
    // A free refill is pending and its time has come.
    bool CheckFreeRollsReady() const;
    // The polls that ask for the balance when a refill has come (the world session's and the
    // refill checker's) ask at most once per kFreeRollsPollSeconds of real time between them, so
    // a device clock ahead of the server never turns them into a request every frame.
    static constexpr double kFreeRollsPollSeconds = 5.0;
    // True, and the poll noted, when a refill has come and no such poll asked within the interval.
    bool TryStartFreeRollsPoll();
    // Free refills still to come before the roll balance reaches the threshold.
    int32_t GetFreeRefillsCount() const;
    // The amount (-1: the roll balance) capped at the free-roll threshold, and the part above it.
    int32_t GetRollBalanceFree(int32_t forcedAmount = -1) const;
    int32_t GetRollBalanceFreeOverflow(int32_t forcedAmount = -1) const;
    // ATM energy (-1: the balance's) over its maximum, at most 1; 0 without a maximum.
    float GetPlayerCurrencyCashAmountPercent(int32_t forcedAmount = -1) const;
    // The record's amount when it is of that currency, else 0.
    static int32_t GetRewardAmount(const std::optional<RewardResultData>& reward,
                                   GlobalEnums::CurrencyType currency);
    static int32_t GetCostAmount(const std::optional<CostData>& cost, GlobalEnums::CurrencyType currency);
    static std::optional<std::string> GetCurrencyFriendlyName(GlobalEnums::CurrencyType currency);
    void GetBalance();
    void UpdateFreeDailyRolls();
    void DismissFreeDailyRolls();
    void GetUserAppStatus();
    // Runs the callback once when the unlock has answered (at once without a network manager).
    void UnlockDiceRollMultiplier(std::function<void()> callback);
    // Multipliers above the first may be used: no app status yet, or the server unlocked them.
    bool IsRollMultiplierUnlocked() const { return !userAppStatus || userAppStatus->multiplierUnlocked; }
    engine::Color GetCurrentRollMultiplierDarkColor() const;
    engine::Color GetCurrentRollMultiplierLightColor() const;
    engine::Color GetSpecificRollMultiplierDarkColor(int32_t index) const;
    engine::Color GetSpecificRollMultiplierLightColor(int32_t index) const;
    // A list entry may be coloured: it exists and the ATM screen is not the current screen.
    bool CanGetMultiplierColor(int32_t index) const;
    // One step up or down against the roll balance; the choice is remembered on the device.
    int32_t ChangeRollMultiplier(bool increase);
    int32_t ChangeRollMultiplierToMaxAvailable();
    int32_t ChangeRollMultiplierToLastUsed();
    int32_t GetAttackMultiplierValue() const;
    engine::Color GetAttackMultiplierColor() const;
    // The account's age in ticks of 100 ns; 0 (a new account) when its creation time is unknown.
    int64_t GetPlayerAccountAge() const;

    // --- what the last dice game awarded
    bool HasDiceGameAwardedRewards() const;
    int32_t GetDiceGameAwardedRewardsAmount(GlobalEnums::CurrencyType currency) const;
    int32_t GetAwardedBreakableRewardsAmount(GlobalEnums::CurrencyType currency) const;
    int32_t GetAwardedUnBreakableRewardsAmount(GlobalEnums::CurrencyType currency) const;
    using EndGameRewards = std::optional<std::vector<EndGameReward>>;
    static int32_t GetTokensAwardedRewardsAmount(const EndGameRewards& rewards);
    static int32_t GetRollsAwardedRewardsAmount(const EndGameRewards& rewards);
    static int32_t GetCashAwardedRewardsAmount(const EndGameRewards& rewards);
    static int32_t GetEnergyAwardedRewardsAmount(const EndGameRewards& rewards);
    static int32_t GetAlarmsAwardedRewardsAmount(const EndGameRewards& rewards);
    static int32_t GetAttacksAwardedRewardsAmount(const EndGameRewards& rewards);
    static int32_t GetPuzzlePiecesAwardedRewardsAmount(const EndGameRewards& rewards);

    // --- rewarded-ad claims
    void ClaimAdWatchRollsDelivery();
    void ClaimAdWatchCash();
    void ClaimWatchAdDoubleRolls();
    void ClaimWatchAdDoubleTokens();
    void ClaimWatchAdZindleStrike();
    void ClaimWatchAdSnakeEyes();
    void ClaimAdWatchRolls();

    // --- welcome bonus, offer wall, rate-us and hints
    void ClaimWelcomeBonus();
    void OfferWallGetUnclaimed();
    bool ShouldShowOfferWallClaim() const { return offerWallRewards && !offerWallRewards->empty(); }
    const std::optional<std::vector<OfferWallResultData>>& GetOfferWallRewards() const {
        return offerWallRewards;
    }
    void ClaimOfferWallRewards();
    bool CanShowRateUs() const { return !playerLocalData.ratedGame && !didShowRateUsThisSession; }
    void ShowRateUsPopup(std::function<void()> onClose);
    bool WasGameRated() const { return playerLocalData.ratedGame; }
    void RateUs();
    bool ShouldShowRateUsAfterFreeDailyRoll() const;
    void ShowRateUsAfterFreeDailyRoll(std::function<void()> onClose);
    bool ShouldShowRateUsOncePerSession() const;
    void ShowRateUsOncePerSession(std::function<void()> onClose);
    bool ShouldShowBreakablesHint() const;
    void ShowMainMenuHint();
    // Hands the breakables left to the customer-engagement service's user attribute.
    void SetUserBreakablesRemaining(int32_t breakablesRemaining);
    static constexpr int64_t breakablesHintIntervalSeconds = 600;
    static constexpr int32_t rateUsAfterFreeDailyRollsMinimum = 7;

    // --- super crown health, on the world board and on the cash-tourney board
    float GetWorldSuperCrownHealth() const;
    float GetWorldSuperCrownHealthSimulated() const;
    void SuperCrownSimulationReset();
    void SuperCrownTakeDamage();
    void SuperCrownTakeDamageSimulated();
    float GetTourneySuperCrownHealth() const;
    float GetTourneySuperCrownHealthSimulated() const;
    void TourneySuperCrownSimulationReset();
    void TourneySuperCrownTakeDamage();
    void TourneySuperCrownTakeDamageSimulated();

private:
    PlayerWorldProgressData* FindWorldProgressRecord(const std::string& worldId);
    const PlayerWorldProgressData* FindWorldProgressRecord(const std::string& worldId) const;
    void OnDiceGameStartRetrieved(const RequestPtr& request);
    void OnDiceGameEndRetrieved(const RequestPtr& request);
    void OnDiceGameEndRefused(const RequestPtr& request);
    void OnJackpotResetRetrieved(const RequestPtr& request);
    void OnCollectJackpotRetrieved(const RequestPtr& request);
    void OnFreeDailyRollsRetrieved(const RequestPtr& request, bool claimed);
    engine::Color MultiplierColor(int32_t index, bool dark) const;
    void StoreRollMultiplierIndex(int32_t index, bool remember);
    // An answer the flow cannot go on without came empty: nothing is stored and the player gets the
    // server-error popup, whose button sends the request again.
    static void FailEmptyAnswer(const RequestPtr& request);

public:
    // ================================================================== end of game operations

    // --- computed
    bool TourneyUnlocked() const { return rollsRemainingToUnlockTourney == 0; }
    static constexpr const char* firstWorldId = "world_0";
    static constexpr const char* tourneyWorldId = "world_tourney";

    // --- identity and files
    std::string GetPlayerId() const { return playerCredentials.playerId; }
    std::string GetJwtToken() const { return playerCredentials.jwtToken; }
    std::string GetSocialId() const { return playerCredentials.socialId; }
    void LoadPlayerCredentialsData();
    void SavePlayerCredentialsData();
    void DeletePlayerCredentialsData();
    void LoadPlayerLocalData();
    void SavePlayerLocalData();
    void DeletePlayerLocalData();

    // --- resets, navigation, world entry
    void ResetUser(bool goToLandingScreen);
    void ResetUserData();
    void ResetGameData();
    void GoToLandingScreen();
    void EnterWorld(const std::string& worldId);
    void ReEnterWorldFromCashoutMinigame() { reEnterWorldFromCashoutMinigame = true; }
    void ExitWorld() { enteredWorldId.clear(); }
    // The world's breakables left and its maximum, as the server last said; 0 for an unknown world.
    int32_t GetWorldBreakablesCount(const std::string& worldId) const;
    int32_t GetWorldBreakablesMaxCount(const std::string& worldId) const;
    // Whether the world's standing breakables on the device differ from the server's count.
    bool CheckBreakablesAdjust(const std::string& worldId) const;
    // Makes exactly the server's count of the world's breakables stand and saves the world states.
    void DoBreakablesAdjust(const std::string& worldId);
    void EnterATMAttackMinigame() {}
    void ExitATMAttackMinigame() { atmAttackMinigameSessionUpdateData.reset(); }
    void UpdatePlayerInventoryData(const std::optional<Balance>& balance);
    bool UserRequestedAdsCountInLimits() const { return requestedAds < maxAllowedViews; }
    void UserRequestedAdsCountIncrease() { ++requestedAds; }
    int GetRollsUntilNextOportunity() const { return rollsUntilNextAdOportunity; }
    bool HasAppleSignIn() const { return false; }
    // The multiplier value in use: 1 without a list, with an empty one or an index outside it.
    int32_t GetCurrentRollMultiplierValue() const;
    // Whether an unclaimed reward of the tier has that currency code.
    bool CrownTournamentRewardTypeAvailable(std::string_view currencyCode) const;
    bool CrownRoyaleRewardTypeAvailable(std::string_view currencyCode) const;
    // The transaction ids of the held offer-wall rewards, in order.
    std::vector<std::string> GetPlayerOfferWallRewards() const;

    // --- sign-in
    void Login(const std::string& socialType);
    std::string GetClientToken() const;
    // Both hand the request to the request layer's recovery.
    void Reauthenticate(RequestPtr request);
    void RetryRequest(RequestPtr request);
    // Sends an authentication whose answer re-sends what waited for a token, or goes on with the login.
    void StartAuthentication();
    void GetGameData();

    // ================================================================ social sign-in and linking
    using SocialConnectReply = SocialAccountRequest::ResponseHelper;
    // Starts the sign-in of the provider chosen at login (socialTypeToLoginTo).
    void SocialLogin();
    // One provider's interactive sign-in; once it completes, the social connect is sent. A failed or
    // cancelled one ends the sign-in; chosen at login, the landing screen offers its choices again.
    void FacebookSignIn();
    void GoogleSignIn();
    void AppleSignIn();
    // Opens the connect popup; a link made from it earns the linking rolls.
    void LinkSocialAccount();
    // The account-found popup for an account found (102) or a mismatch (104); nothing otherwise.
    void ShowAccountFoundPopup(const SocialConnectReply& reply);
    // Silent sign-in with the stored provider; a changed provider token is sent to the server.
    void GetUserSocialToken();
    // The account-found popup's choices: switch to the account that owns the sign-in, or go on
    // with the current one.
    void UpdateUserId(const SocialConnectReply& reply);
    void ContinueAsGuest();
    // Passes the player's identity to the analytics services.
    void SetUserProperties(const std::string& userId, const std::string& userEmail,
                           const std::string& firstName, const std::string& lastName, bool registered,
                           bool facebookLoggedIn, int32_t rolls, int32_t tokens,
                           const std::string& createdAt);
    // ================================================================ end of social sign-in and linking

    // Keeps a failed request until the player answers the server-error popup (recovery holds it).
    void HoldForPlayer(RequestPtr request);
    // Changes each time the device forgets its account (kept by recovery); what was begun under an
    // earlier value belongs to a forgotten account.
    uint64_t AccountEpoch() const;

    // --- analytics
    // Hands the event to the customer-engagement and the product-analytics services.
    void TrackEvent(const std::string& eventName, const std::optional<PropertyTable>& properties = std::nullopt);

    int requestedAds = 0;

    // ================================================================== rewards, Varnel and competitions
    // Server operations of the rewards store, the attack game and both kinds of competition, with the
    // queries over what they store. Each sends its call and reports through its event.

    // --- rewards catalogue, orders, membership card and cash-out
    void GetRewardsList();
    std::optional<RewardData> GetRewardData(const std::string& rewardId) const;
    void RedeemReward(const std::string& rewardId);
    void ClaimReward(const std::string& refId);
    void RefundReward(const std::string& refId);
    void GetOrderHistory();
    void PayPalClaim(int64_t createdAt);
    void PayPalRetry(int64_t createdAt);
    void GetMembershipCard();
    void RollbackMembershipCard();
    void CollectCashoutMinigameReward();
    void CollectCashoutMinigameRedeem(const std::string& email);
    const std::optional<CashoutRewardData>& GetCashoutRewardData() const { return cashoutRewardData; }
    void GetCashoutWinners();
    // Revealed with all six pieces.
    bool IsMembershipCardComplete() const;
    // Complete and not expired by the server clock.
    bool HasValidMembershipCardComplete() const;
    // A redemption, gift-card claim or PayPal claim sent and not answered yet (also while it waits
    // to be sent again): its button stays disabled meanwhile.
    bool IsRedeemInFlight() const { return MoneyCallInFlight("redeem"); }
    bool IsClaimInFlight(const std::string& refId) const { return MoneyCallInFlight("claim:" + refId); }
    bool IsPayPalClaimInFlight(int64_t createdAt) const {
        return MoneyCallInFlight("paypal:" + std::to_string(createdAt));
    }

    // --- Varnel, ATM attack and revenge
    void GetVarnel();
    void UpdateATMAttackMinigame(bool targetHit);
    void GetAttacksList();
    bool IsRevengeAvailable() const;
    void StartRevenge(const std::string& revengeTargetUid);

    // --- crown tournaments and Royale
    // A tier's period ended over a minute ago and the tournament data was not asked for in the last minute.
    bool CheckTournamentReset() const;
    void GetUserTournamentData();
    // The period-end load: the ended period's unclaimed prizes, then its leaderboards where there are prizes.
    void StartTournamentResetApiFlow();
    void GetPreviousTournamentUnclaimedPrize();
    void GetPreviousCrownRoyaleLeaderboard();
    void GetPreviousCrownTournamentLeaderboard();
    void GetCrownTournamentCurrentLeaderboard();
    void GetCrownRoyaleCurrentLeaderboard();
    void GetCrownTournamentWinners();
    void GetCrownRoyaleWinners();
    // Cash and gift-card prizes go to the redeem popup for the payout address; the rest is claimed at once.
    void ClaimTournamentRewards(GlobalEnums::TournamentType type);
    // Hand the tier's cash or gift-card prize to the redeem popup; false when there is none to hand over.
    bool TryClaimTournamentCashReward(GlobalEnums::TournamentType type);
    bool TryClaimTournamentGiftCardReward(GlobalEnums::TournamentType type);
    void ClaimCrownTournamentPrize();
    void ClaimCrownRoyalePrize();
    int32_t GetAmountFromTournamentEventRewards(std::string_view currencyCode,
                                                GlobalEnums::TournamentType type) const;
    int32_t GetAmountFromCrownTournamentRewards(std::string_view currencyCode) const;
    int32_t GetAmountFromCrownRoyaleRewards(std::string_view currencyCode) const;
    // The prize tag of a tier's cash prize.
    static std::string GetExtraInfo(GlobalEnums::TournamentType type);

    // --- cash tourneys and red dots
    void GetAvailableTourneys();
    // One total per currency over the template's prize pool, in the order the currencies first appear.
    std::vector<RewardResultData> GetTourneyPrizePoolSums(const std::string& templateId) const;
    void JoinTourney(const std::string& templateId, bool isFree);
    // The running session from a join answer; the tourney board's super crown moves to a new spot.
    void StartTourneyMinigameSession(const PlayerTourneySessionData& session);
    void UpdatePlayerTourneySession();
    void EndPlayerTourneySession();
    void ResetTourneyCrownHits() { tourneyCrownHits = 0; }
    void GetTourneyHistory();
    void GetTourneyLeaderboard(const std::string& eventId);
    void ClaimTourneyPrize(const std::string& tourneyId);
    void RefundPlayerTourneyEntryFee();
    static bool IsTourneyRefundable(const std::optional<TourneyHistoryData>& entry);
    std::vector<TourneyHistoryData> GetRefundableTourneys() const;
    // An uncollected prize waits, the mode is unlocked and the badge was not dismissed today.
    bool ShouldShowRedDot(GlobalEnums::RedDotSource source) const;
    // Hides the source's badge until local midnight.
    void DismissRedDot(GlobalEnums::RedDotSource source);
    // Local midnight of the device's current day, in ticks of 100 ns since 0001-01-01.
    static int64_t LocalDayStartTicks();

private:
    // A mark that lives as long as the call's success callback: while the request exists (running,
    // held, parked) and has not been answered.
    std::shared_ptr<const void> MarkMoneyCall(const std::string& key);
    bool MoneyCallInFlight(const std::string& key) const;
    void AnsweredMoneyCall(const std::string& key, const RequestPtr& request);
    std::map<std::string, std::weak_ptr<const void>> moneyCallsInFlight_;
    double lastFreeRollsPollTime_ = -1e9;  // real time
    void OnRedeemRewardRetrieved(const RequestPtr& request);
    void OnClaimRewardRetrieved(const RequestPtr& request);
    void OnRefundRewardRetrieved(const RequestPtr& request);
    void OnPayPalAnswer(const RequestPtr& request, engine::Event<>& completion);
    void OnAttackThrowRetrieved(const RequestPtr& request, const std::string& sessionId);
    void OnUserTournamentDataRetrieved(const RequestPtr& request);
    void OnUnclaimedTournamentPrizeRetrieved(const RequestPtr& request);
    void OnPreviousCrownRoyaleLeaderboardRetrieved(const RequestPtr& request);
    void OnPreviousCrownTournamentLeaderboardRetrieved(const RequestPtr& request);
    void OnCrownPrizeClaimed(const RequestPtr& request, engine::Event<>& completion);
    void OnJoinTourneyRetrieved(const RequestPtr& request);
    void OnEndTourneySessionRetrieved(const RequestPtr& request);
    void OnTourneyLeaderboardRetrieved(const RequestPtr& request);
    // Ends the period-end load: the flag cleared, the completion raised.
    void EndTournamentResetApiFlow();
    // A handler that cannot go on without the answer's content got none: nothing is stored and the
    // server-error popup offers to send the request again, so no caller waits for nothing.
    void ReportEmptyAnswer(const RequestPtr& request);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnRegisterSuccess(const RequestPtr& request);
    void OnAuthSuccess(const RequestPtr& request);
    // An authentication that gave nothing to go on: the server-error popup starts a new one.
    void FailAuthentication(const std::string& why);
    void ForgetRequestsOfAccount();
    bool IsOfForgottenAccount(const RequestPtr& request) const;
    void OnGameDataRetrieved(const RequestPtr& request);

    // ---------------------------------------------------------------- social sign-in and linking
    enum class SocialProvider { Facebook, Google, Apple };
    void StartProviderSignIn(SocialProvider provider);
    // Subscribes (or removes) the sign-in's completion and failure handlers; at most one of each.
    void SetProviderSignInHandlers(SocialProvider provider, bool subscribed);
    void OnProviderSignInComplete(SocialProvider provider);
    void OnProviderSignInFailed(SocialProvider provider);
    void OnFacebookSignInComplete() { OnProviderSignInComplete(SocialProvider::Facebook); }
    void OnGoogleSignInComplete() { OnProviderSignInComplete(SocialProvider::Google); }
    void OnAppleSignInComplete() { OnProviderSignInComplete(SocialProvider::Apple); }
    void OnFacebookSignInFailed() { OnProviderSignInFailed(SocialProvider::Facebook); }
    void OnGoogleSignInFailed() { OnProviderSignInFailed(SocialProvider::Google); }
    void OnAppleSignInFailed() { OnProviderSignInFailed(SocialProvider::Apple); }
    void OnSocialAuthSuccess(const RequestPtr& request);
    void HandleSocialConnectReply(const SocialConnectReply& reply);
    // profilePicturePath = the provider's picture for that sign-in kind (absent without one); saves
    // "pld.dat".
    void TakeProviderPicture(const std::string& socialType);
    void OnFacebookSilentLoginComplete();
    void OnGoogleSilentLoginComplete();
    void OnAppleSilentLoginComplete();
    // The stored provider's current token, compared with the stored one.
    void OnSilentSignInToken(const std::string& token);
    bool socialLoginInProgress_ = false;
    bool plugingsInitComplete_ = false;
};
