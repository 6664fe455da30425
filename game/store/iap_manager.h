#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/services/store_kit.h"
#include "game/store/iap_records.h"

class NetworkRequest;
class PlayerManager;

// The single owner of the in-app store for the life of the app: the server's product catalogue,
// the platform store it registers the products with, purchases, their validation by the server and
// their confirmation to the store, and the events that announce each step. The server decides what
// a purchase grants; the balance comes from the validation reply.
class IAPManager : public Singleton<IAPManager>, public StoreListener {
public:
    static constexpr const char* kMarketplace = "GOOGLE";
    // A validation that failed on the way (not refused) is tried again after these many seconds,
    // each wait three times the last, and then no more in this run.
    static constexpr double kFirstRetrySeconds = 5;
    static constexpr int kMaxRetries = 4;

    // The last catalogue, in the server's order.
    std::vector<IapProductData> productsData;

    engine::Event<> OnIapGetProductsComplete;
    engine::Event<int> OnIapValidatePurchaseSuccess;  // rolls granted
    engine::Event<> OnIapValidatePurchaseFailed;
    engine::Event<const std::string&> OnIapBuyError;  // product id
    engine::Event<> OnIapBuyErrorNotInitialized;
    engine::Event<> OnIapBuyCanceled;
    engine::Event<> OnIapBuyStart;

    // The id of the purchase last started.
    std::string purchase_product_id;
    // The reward entries of the last validation reply.
    std::vector<IapRewardProductData> purchaseRewards;

    // Asks the server for the catalogue of the view (none: every view). A failed request takes the
    // request layer's re-send path; OnIapGetProductsComplete follows every answer, also an empty one.
    void GetProductsAPI(std::optional<std::string> gameView = std::nullopt);

    bool IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }
    // Known to the initialised store and available to purchase.
    bool IsProductValid(const std::string& productId) const;
    // The valid products of the view, by weight.
    std::vector<IapProductData> GetProductsForGameView(std::string_view gameView) const;
    // The lowest-weight product of the view still has time left.
    bool IsTimedProductAvailable(GlobalEnums::IapGameViewType gameView) const;
    void BuyConsumable(const std::string& productId);
    // Changes whenever the catalogue is replaced or the store starts, so views that list products
    // can tell when to fill their lists again.
    uint32_t ProductsRevision() const { return productsRevision_; }

    // The platform store's reports.
    void OnInitializeFailed(StoreInitializationFailure reason) override;
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) override;
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) override;
    void OnInitialized(std::shared_ptr<StoreController> controller,
                       std::shared_ptr<StoreExtensionProvider> extensions) override;

    StoreKit& Kit() { return *kit_; }
    // Delivered purchases not confirmed yet (waiting for an answer, a retry or their account).
    size_t PendingValidationCount() const { return pending_.size(); }

protected:
    void Awake() override { AwakePersistent(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A delivered purchase until the server has answered for it and the store has been told.
    struct PendingPurchase {
        StoreProduct product;     // with the purchase's receipt and transaction id
        std::string accountId;    // the player who bought it
        bool inFlight = false;
        std::string sentFor;      // the player the request in flight was sent for
        uint64_t sentEpoch = 0;   // and the device's account then
        int retries = 0;          // automatic retries made in this run
        bool retryScheduled = false;
        bool waitsForNextStart = false;  // refused, or out of retries: the store delivers it again
        bool announce = true;     // the player hears of this attempt's failure
    };

    // A catalogue answer: replaces the products when it has a body, then raises the completion.
    void OnProductsReply(const std::shared_ptr<NetworkRequest>& request);
    // Hands the product ids to the platform store for its one initialisation of the process.
    void RegisterProductsWithStore(const std::vector<std::string>& productIds);

    PendingPurchase* FindPending(const std::string& transactionId);
    // Sends the purchase's validation when its account is the one signed in.
    void Validate(PendingPurchase& purchase);
    void ValidateWaiting();
    void OnValidateReply(const std::string& transactionId, const std::shared_ptr<NetworkRequest>& request);
    void OnValidateError(const std::string& transactionId, const std::shared_ptr<NetworkRequest>& request);
    // A failure the player may hear of; refused ones wait for the next start, others are retried.
    void ValidationFailed(const std::string& transactionId, bool refused);
    engine::Coroutine RetryAfter(double seconds, std::string transactionId);
    void ReportPurchase(const StoreProduct& product, const std::string& productId);
    void OnGameData();

    std::shared_ptr<StoreController> m_StoreController;
    std::shared_ptr<StoreExtensionProvider> m_StoreExtensionProvider;
    std::shared_ptr<StoreKit> kit_ = std::make_shared<StoreKit>();
    std::vector<PendingPurchase> pending_;
    uint32_t productsRevision_ = 0;
    engine::Ref<PlayerManager> subscribedPlayer_;
};
