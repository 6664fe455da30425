#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/net/game_network_request.h"
#include "game/player/player_records.h"
#include "game/store/ad_records.h"
#include "game/store/iap_records.h"
#include "game/store/membership_card_data.h"
#include "game/store/offer_wall_records.h"
#include "game/store/reward_order_records.h"

// Store, offer-wall, reward, order and membership-card calls.

class UnclaimedOffersRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::vector<OfferWallResultData>> offers;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, offers)
    };
    std::string GetUrl() const override;
};

class ClaimOfferWallRewardsRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::vector<std::string> transactions;  // transaction ids of the unclaimed offers
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, transactions)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<Balance> balance;
        std::optional<RewardResultData> rollsReward;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, balance, rollsReward)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/offer/claim"; }
    RequestMethod GetMethod() const override { return RequestMethod::Put; }
};

class IapGetProductsRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> marketplace;
        std::optional<std::string> gameView;  // an IapGameViewType name
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, marketplace, gameView)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::vector<IapProductData> iapProducts;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, iapProducts)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/iap/products"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

// The one call whose failures go to the caller instead of being re-sent.
class IapValidatePurchaseRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> marketplace;
        std::optional<std::string> productId;
        std::optional<std::string> receipt;  // secret: never log it
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, marketplace, productId, receipt)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::string> uid;
        std::optional<std::string> marketplace;
        std::vector<IapRewardProductData> rewards;
        std::optional<Balance> balance;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, uid, marketplace, rewards, balance)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/iap/purchase/validate"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
    int32_t GameNetworkRequestSuccessStatusCode() const override { return 1000; }
    bool retryRequestOnError() const override { return false; }
};

class RewardsListRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        bool storeOpen = false;
        std::optional<std::string> paypalImageURL;
        std::optional<std::vector<RewardData>> catalog;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, storeOpen, paypalImageURL, catalog)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/reward/available"; }
};

class RewardRedeemRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> email;  // never log it
        std::optional<std::string> rewardId;
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, email, rewardId)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<Order> order;
        std::optional<Balance> balance;
        std::optional<MembershipCardData> cardPuzzle;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, order, balance, cardPuzzle)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/reward/order"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    std::unique_ptr<EffectProof> MakeEffectProof() const override;
};

class ClaimRewardRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        std::optional<std::string> externalRefId;  // the order's reference
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, externalRefId)
        GAME_REQUEST_BODY()
    };
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<Order> order;
        std::optional<MembershipCardData> dto;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, order, dto)
    };
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/reward/order/claim"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    // The order history shows the order claimed.
    std::unique_ptr<EffectProof> MakeEffectProof() const override;
};

class RefundRewardRequest : public GameNetworkRequest {
public:
    using RequestHelper = ClaimRewardRequest::RequestHelper;
    using ResponseHelper = RewardRedeemRequest::ResponseHelper;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/reward/order/refund"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    // The order history shows the order refunded; the balance then shows the tokens back.
    std::unique_ptr<EffectProof> MakeEffectProof() const override;
};

// The order history and the claim answer carry a gift card's credentials.
class OrderHistoryRequest : public GameNetworkRequest {
public:
    // An absent list means "keep the cached one", so neither starts empty.
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<std::vector<Order>> orders;
        std::optional<std::vector<CashOrderData>> cashOrders;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, orders, cashOrders)
    };
    std::string GetUrl() const override;

    // Both read the reply, which is held while the callbacks run.
    // The full reader, with each order's credentials: what the player manager stores as the
    // history, since the order screens show the credentials from there alone.
    std::optional<ResponseHelper> ReadHistoryWithCredentials() const { return ReadResponse<ResponseHelper>(); }
    // The plain reader every other reply gets: orders with their credentials left empty, for a
    // caller that only wants the lists and their states.
    std::optional<ResponseHelper> ReadHistoryWithoutCredentials() const {
        return ReadResponse<ResponseHelper>(engine::ReadOptions{.readStringMaps = false});
    }
};

class GetMembershipCardRequest : public GameNetworkRequest {
public:
    struct ResponseHelper : GameNetworkResponseHelper {
        std::optional<MembershipCardData> dto;
        ENGINE_RECORD_DERIVED(ResponseHelper, GameNetworkResponseHelper, dto)
    };
    std::string GetUrl() const override;
    std::string GetApiVersion() const override { return "v2"; }
};

class RollbackMembershipCardRequest : public GameNetworkRequest {
public:
    // A completed card stays valid for 23 hours.
    static constexpr int64_t kValiditySeconds = 82800;

    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        int64_t expirationDate = 0;  // server seconds
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, expirationDate)
        GAME_REQUEST_BODY()
    };
    using ResponseHelper = GetMembershipCardRequest::ResponseHelper;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/card/rollback"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }
};

class PayPalClaimRequest : public GameNetworkRequest {
public:
    struct RequestHelper : GameNetworkRequestHelper {
        std::optional<std::string> uid;
        int64_t createdAt = 0;  // the cash order's key, as the server gave it
        ENGINE_RECORD_DERIVED(RequestHelper, GameNetworkRequestHelper, uid, createdAt)
        GAME_REQUEST_BODY()
    };
    using ResponseHelper = GameNetworkResponseHelper;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/cashout/claim"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    // The order history shows the cash order claimed.
    std::unique_ptr<EffectProof> MakeEffectProof() const override;
};

class PayPalRetryRequest : public GameNetworkRequest {
public:
    using RequestHelper = PayPalClaimRequest::RequestHelper;
    using ResponseHelper = GameNetworkResponseHelper;
    std::string GetUrl() const override { return GameNetworkRequest::GetUrl() + "/cashout/retry"; }
    RequestMethod GetMethod() const override { return RequestMethod::Post; }

protected:
    // The order history shows the cash order failed no more.
    std::unique_ptr<EffectProof> MakeEffectProof() const override;
};
