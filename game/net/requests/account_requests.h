/*
 * Describes the account calls, one class per endpoint: the overrides give the path, method, API
 * version and accepted reply codes, and the nested helpers give the shape of body and reply. What
 * a class does not override stays as GameNetworkRequest has it. Registration and authentication
 * come first and go out without a bearer token; the token in the authentication reply then serves
 * the calls that need one. Calls that name the player in the URL define GetUrl in the source file,
 * while those with the player in the body, or not named at all, build it inline.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/roll_multiplier_data.h"
#include "game/net/game_network_request.h"
#include "game/net/requests/tournament_game_data.h"
#include "game/player/player_records.h"
#include "game/store/ad_records.h"
#include "game/store/free_daily_rolls_data.h"
#include "game/store/membership_card_data.h"

// Account and player-state calls.

class RegisterRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> clientToken;
        // The macro knows only the fields named in it, so a field added to the struct has to be
        // added to this list as well.
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, clientToken)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        // The id under which the new account is known; AuthRequest has a field for it in its body.
        // Empty when the reply brings none, so test it before use.
        std::optional<std::string> uid;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/register"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    // Registration runs before any authentication, so there is no token to send yet.
    bool UsesBearerToken() const override { return false; }
};

// Trades the account id and client token for a bearer token. RequestRecovery depends on this call:
// requests rejected for lack of authorisation are held until its answer arrives, then go out again
// with the new token.
class AuthRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> clientToken;
        std::optional<std::string> countryCode;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, clientToken, countryCode)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> uid;
        std::optional<std::string> token;
        std::optional<UserAccount> user;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid, token, user)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/auth"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    // This call is what replaces a missing or rejected token, so it must not depend on having one.
    bool UsesBearerToken() const override { return false; }

protected:
    // Exactly two codes pass, 200 and 107; a neighbour such as 108 counts as a failure.
    bool IsSuccessCode(int32_t code) const override { return code == 200 || code == 107; }
};

class SocialAccountRequest : public GameNetworkRequest {
public:
    // One account's balance in the answer.
    struct Balance {
        // Inside SocialAccountRequest the name Balance means this small struct, not the Balance
        // record that the other replies here use; the uid tells which account the amounts belong
        // to.
        std::optional<std::string> uid;
        int32_t rolls = 0;
        int32_t tokens = 0;
        ENGINE_RECORD(Balance, uid, rolls, tokens)
    };
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> socialType;
        std::optional<std::string> userAccessToken;
        std::optional<std::string> userDisplayName;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, socialType, userAccessToken,
                              userDisplayName)
        GAME_REQUEST_BODY()
    };
    // Stands alone instead of deriving from GameNetworkResponseHelper, so it has to declare code
    // itself. It can describe two accounts at once, the one asked for and the one connected, with
    // their balances in balanceList.
    struct ResponseHelper {
        std::optional<std::string> uidRequested;
        std::optional<std::string> uidConnected;
        std::optional<std::string> socialType;
        std::optional<std::string> message;
        std::optional<std::string> email;
        std::optional<std::string> firstName;
        std::optional<std::string> lastName;
        std::optional<std::vector<Balance>> balanceList;
        // Starts at 0, which the check below rejects.
        int32_t code = 0;
        ENGINE_RECORD(ResponseHelper, uidRequested, uidConnected, socialType, message, email, firstName, lastName,
                      balanceList, code)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/social/connect"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    // A lower bound with no upper one: 102 and 200 pass, 101 does not. The success callback
    // therefore sees several different codes and has to read code to tell them apart.
    bool IsSuccessCode(int32_t code) const override { return code >= 102; }
};

// Sends the same identifying fields as the connect call except the display name, and gets the
// whole user account back instead of a list of balances.
class UpdateUserSocialTokenRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> socialType;
        std::optional<std::string> userAccessToken;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, socialType, userAccessToken)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<UserAccount> user;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, user)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/social/update"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

class SocialBonusRequest : public GameNetworkRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    // Also outside the common reply base, hence its own code field; Balance here is the player
    // record's type again.
    struct ResponseHelper {
        std::optional<UserAppStatus> userAppStatus;
        std::optional<RewardResultData> reward;
        std::optional<Balance> balance;
        int32_t code = 0;
        ENGINE_RECORD(ResponseHelper, userAppStatus, reward, balance, code)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/userappstatus/connectRolls"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    // An upper bound: 200, 13000 and 13003 pass, 13004 fails.
    bool IsSuccessCode(int32_t code) const override { return code <= 13003; }
};

// Sent without a body: the bearer token names the account.
class DeleteAccountRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<UserAccount> user;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, user)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/users/delete"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// Fetches the player's state in one reply: world progress, balance, app status, free rolls,
// multipliers, ads and the tournament. It has no body; the player is named by the URL alone, so an
// id must be known before GetUrl is called.
class GameDataRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        // A plain vector cannot tell "not sent" from "sent empty", unlike the optional parts
        // below, which can be tested for presence.
        std::vector<PlayerWorldProgressData> worldGameDataList;
        std::optional<Balance> balance;
        std::optional<MembershipCardData> cardPuzzle;
        std::optional<UserAppStatus> userAppStatus;
        std::optional<FreeDailyRollsData> freeDailyRolls;
        // This and the other plain numbers start at 0, so a zero may also mean that the reply did
        // not carry the field.
        int32_t rollsPerRV = 0;
        int32_t freeRollsAmount = 0;
        int64_t freeRollsFrequencySeconds = 0;
        int32_t freeRollsMaximumThreshold = 0;
        std::vector<RollMultiplierData> rollMultiplier;
        std::optional<AdDeliveryData> adDeliveryData;
        int64_t breakablesResetTime = 0;
        std::optional<TournamentGameDataApiData> tournamentData;
        int32_t remainingRollsToUnlockTourney = 0;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, worldGameDataList, balance, cardPuzzle,
                              userAppStatus, freeDailyRolls, rollsPerRV, freeRollsAmount, freeRollsFrequencySeconds,
                              freeRollsMaximumThreshold, rollMultiplier, adDeliveryData, breakablesResetTime,
                              tournamentData, remainingRollsToUnlockTourney)
    };
    // Defined in the source file because it needs GameNetworkManager, whose header is not included
    // here.
    std::string GetUrl() const override;
    // The version belongs to this call alone; changing it also means checking the reply fields
    // above against that version's answer.
    std::string GetApiVersion() const override { return "v6"; }
};

class GetBalanceRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> uid;
        std::optional<Balance> balance;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid, balance)
    };
    std::string GetUrl() const override;
    // The balance service reports success as 12000, as the watch-for-rolls claim under the same
    // path does. A call with one accepted code states it here; one with several overrides
    // IsSuccessCode.
    int32_t GameNetworkRequestSuccessStatusCode() const override { return 12000; }
};

class GetUserAppStatusRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<UserAppStatus> userAppStatus;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, userAppStatus)
    };
    std::string GetUrl() const override;
    int32_t GameNetworkRequestSuccessStatusCode() const override { return 13000; }
};

class ClaimWelcomeBonusRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        // Goes to the same endpoint either way; a caller that sets only uid sends false.
        bool skip = false;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, skip)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<UserAppStatus> userAppStatus;
        std::optional<Balance> balance;
        std::optional<RewardResultData> reward;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, userAppStatus, balance, reward)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/userappstatus/welcomeBonus"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    std::string GetApiVersion() const override { return "v3"; }

protected:
    // Stops at 13000, so 13001 fails here although the social bonus and multiplier calls accept
    // it.
    bool IsSuccessCode(int32_t code) const override { return code <= 13000; }
};

class UnlockDiceRollMultiplierRequest : public GameNetworkRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<UserAppStatus> userAppStatus;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, userAppStatus)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/userappstatus/unlockMultiplier"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    std::string GetApiVersion() const override { return "v4"; }

protected:
    // The same bound as the social bonus: 13003 is the last code that passes.
    bool IsSuccessCode(int32_t code) const override { return code <= 13003; }
};
