#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/competitions/tournament_records.h"
#include "game/net/game_network_request.h"
#include "game/player/player_records.h"
#include "game/store/ad_records.h"

// Rewarded-ad claim calls: POST, the player id in the body, the reward and balance in the reply.

// The crown tournaments' state after the zindle-strike reward.
struct CrownTournamentZindleStrikeApiData {
    std::optional<CrownTournamentStatusData> basicStatus;
    std::optional<CrownRoyaleStatusData> royaleStatus;
    ENGINE_RECORD(CrownTournamentZindleStrikeApiData, basicStatus, royaleStatus)
};

// Body of the post-roll claims: the player and the dice game the offer belongs to.
struct AdGameClaimBody : GameNetworkRequestHelper {
    std::optional<std::string> uid;
    std::optional<std::string> gameId;
    ENGINE_RECORD_DERIVED(AdGameClaimBody, GameNetworkRequestHelper, uid, gameId)
    GAME_REQUEST_BODY()
};

// Reply of the ad-delivery claims.
struct AdDeliveryClaimReply : GameNetworkResponseHelper {
    std::optional<RewardResultData> reward;
    std::optional<std::string> adType;
    int32_t adCount = 0;
    std::optional<Balance> balance;
    ENGINE_RECORD_DERIVED(AdDeliveryClaimReply, GameNetworkResponseHelper, reward, adType, adCount, balance)
};

// Base of the POST calls of this family.
class AdClaimRequest : public GameNetworkRequest {
public:
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

class WatchAnAdRequest : public AdClaimRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    struct ResponseHelper {
        std::optional<std::string> uid;
        std::optional<RewardResultData> reward;
        std::optional<Balance> balance;
        int32_t code = 0;
        ENGINE_RECORD(ResponseHelper, uid, reward, balance, code)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/balance/public/watchAdRolls"; }
    int32_t GameNetworkRequestSuccessStatusCode() const override { return 12000; }

protected:
    // It names only the player, so the server cannot tell a re-send: the balance shows the rolls.
    std::unique_ptr<EffectProof> MakeEffectProof() const override;
};

class AdWatchRollsDeliveryRequest : public AdClaimRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    using ResponseHelper = AdDeliveryClaimReply;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/adDelivery/roll"; }

protected:
    // As the watch-for-rolls claim: nothing in it tells a re-send apart.
    std::unique_ptr<EffectProof> MakeEffectProof() const override;
};

class WatchAdDoubleCashRequest : public AdClaimRequest {
public:
    using RequestHelper = AdGameClaimBody;
    using ResponseHelper = AdDeliveryClaimReply;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/adDelivery/doubleCash"; }
};

class WatchAdDoubleRollsRequest : public AdClaimRequest {
public:
    using RequestHelper = AdGameClaimBody;
    using ResponseHelper = AdDeliveryClaimReply;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/adDelivery/doubleRollsBoardReward"; }
};

class WatchAdDoubleTokensRequest : public AdClaimRequest {
public:
    using RequestHelper = AdGameClaimBody;
    using ResponseHelper = AdDeliveryClaimReply;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/adDelivery/afterRollingDouble"; }
};

class WatchAdSnakeEyesRequest : public AdClaimRequest {
public:
    using RequestHelper = AdGameClaimBody;
    using ResponseHelper = AdDeliveryClaimReply;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/adDelivery/snakeEyes"; }
};

class WatchAdZindleStrikeRequest : public AdClaimRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> gameId;
        std::optional<std::string> previousGameId;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, gameId, previousGameId)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::vector<ZindleStrikeRewardResultData>> rewards;
        std::optional<std::string> adType;
        int32_t adCount = 0;
        std::optional<Balance> balance;
        std::optional<CrownTournamentZindleStrikeApiData> tournament;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, rewards, adType, adCount, balance, tournament)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/adDelivery/afterRollingHigher8"; }
    std::string GetApiVersion() const override { return "v2"; }
};

// The player turned a post-roll video down; the answer is only judged by its code.
class ResetAdCounterRequest : public AdClaimRequest {
public:
    using RequestHelper = PlayerIdRequestHelper;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/adDelivery/none"; }
};
