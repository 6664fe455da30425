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
#include "game/net/held_requests.h"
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
    // Requests rejected for lack of authorisation, re-sent in order after the next authentication.
    HeldRequests retryRequestAfterAuth;
    // What a caller redoes once a lost connection is back; the error popup runs it once and clears it.
    std::function<void()> RetryActionAfterInternetConnectionLost;
    // Requests lost to the connection, re-sent once each when the network is verified again.
    HeldRequests requestsLostToConnection;
    // Requests that failed again after their automatic re-send, re-sent once each when the player
    // answers the server-error popup.
    HeldRequests requestsAwaitingPlayer;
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

    // --- requests waiting for the player (the error popups answer for them)
    // Keeps a failed request until the player answers the server-error popup; a failed
    // authentication is kept as "authenticate again".
    void HoldForPlayer(RequestPtr request);
    // Keeps a request lost to the connection until the network is verified again.
    void ParkUntilConnected(RequestPtr request);
    bool HasRequestsAwaitingPlayer() const;
    // The player answered an error popup: a new authentication when one failed, then every held
    // request once, in the order they failed.
    void ResendHeldRequests();
    // Changes each time the device forgets its account; requests carry the value they were built
    // under, and those of a forgotten account are never sent again.
    uint64_t AccountEpoch() const { return accountEpoch_; }

    // --- analytics
    // Hands the event to the customer-engagement and the product-analytics services.
    void TrackEvent(const std::string& eventName, const std::optional<PropertyTable>& properties = std::nullopt);

    int requestedAds = 0;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnRegisterSuccess(const RequestPtr& request);
    void OnAuthSuccess(const RequestPtr& request);
    void StartAuthentication();
    // An authentication that gave nothing to go on: the server-error popup starts a new one.
    void FailAuthentication(const std::string& why);
    void HoldUntilAnswered(HeldRequests& list, RequestPtr request);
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
    engine::Coroutine ResendAfterPause(RequestPtr request);

    // Authentications sent (or waiting for their automatic re-send) and not answered yet.
    int authenticationsUnanswered_ = 0;
    // An authentication failed; the player's answer to the error popup starts a new one.
    bool authenticationAwaitingPlayer_ = false;
    uint64_t accountEpoch_ = 0;
    bool socialLoginInProgress_ = false;
    bool plugingsInitComplete_ = false;
};
