#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/core/global_enums.h"
#include "game/core/property_table.h"
#include "game/core/singleton.h"
#include "game/net/network_request.h"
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
    // Requests rejected for lack of authorisation, re-sent in order after the next authentication.
    std::vector<RequestPtr> retryRequestAfterAuth;
    // What is redone once a lost connection is back; the error popup runs it once and clears it.
    std::function<void()> RetryActionAfterInternetConnectionLost;
    std::string socialTypeToLoginTo;
    bool getSocialBonus = false;
    bool socialLoginInProgress() const { return socialLoginInProgress_; }
    bool plugingsInitComplete() const { return plugingsInitComplete_; }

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
    void Reauthenticate(RequestPtr request);
    void RetryRequest(RequestPtr request);
    void GetGameData();

    // --- analytics
    void TrackEvent(const std::string& eventName, const std::optional<PropertyTable>& properties = std::nullopt);
    struct TrackedEvent {
        std::string name;
        PropertyTable properties;
    };
    // Events tracked in this run, oldest first: the analytics services take them from here.
    const std::vector<TrackedEvent>& TrackedEvents() const { return trackedEvents_; }

    int requestedAds = 0;

    // --- the rate-us popup and the attack session start, which the redemption and the revenge use
    bool CanShowRateUs() const { return !playerLocalData.ratedGame && !didShowRateUsThisSession; }
    void ShowRateUsPopup(std::function<void()> onClose);
    // Starts the attack session the answer names; false, and the running session kept, without one.
    bool StartAttackMinigameSession(const std::optional<ATMAttackMinigameSessionData>& data);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnRegisterSuccess(const RequestPtr& request);
    void OnAuthSuccess(const RequestPtr& request);
    void OnGameDataRetrieved(const RequestPtr& request);
    engine::Coroutine ResendAfterPause(RequestPtr request);

    std::vector<TrackedEvent> trackedEvents_;
    bool socialLoginInProgress_ = false;
    bool plugingsInitComplete_ = false;
};
