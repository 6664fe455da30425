#pragma once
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
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, clientToken)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> uid;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/register"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    bool UsesBearerToken() const override { return false; }
};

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
    bool UsesBearerToken() const override { return false; }

protected:
    bool IsSuccessCode(int32_t code) const override { return code == 200 || code == 107; }
};

class GameDataRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::vector<PlayerWorldProgressData> worldGameDataList;
        std::optional<Balance> balance;
        std::optional<MembershipCardData> cardPuzzle;
        std::optional<UserAppStatus> userAppStatus;
        std::optional<FreeDailyRollsData> freeDailyRolls;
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
    std::string GetUrl() const override;
    std::string GetApiVersion() const override { return "v6"; }
};
