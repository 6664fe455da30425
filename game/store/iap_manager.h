#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/store/iap_records.h"

class NetworkRequest;

// The single owner of the in-app store: the server's product catalogue, purchases and their events.
// The platform's purchase store is not on this client yet, so the store never counts as
// initialised: every view list is empty and a purchase ends as not initialised.
class IAPManager : public Singleton<IAPManager> {
public:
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

    // Asks the server for the catalogue of the view (none: every view). A failed request takes the
    // request layer's re-send path; OnIapGetProductsComplete follows every answer, also an empty one.
    void GetProductsAPI(std::optional<std::string> gameView);

    bool IsInitialized() const { return false; }
    // Known to the initialised store and available to purchase.
    bool IsProductValid(const std::string& productId) const;
    // The valid products of the view, by weight.
    std::vector<IapProductData> GetProductsForGameView(std::string_view gameView) const;
    // The lowest-weight product of the view still has time left.
    bool IsTimedProductAvailable(GlobalEnums::IapGameViewType gameView) const;
    void BuyConsumable(const std::string& productId);

protected:
    void Awake() override { AwakePersistent(); }

private:
    // A catalogue answer: replaces the products when it has a body, then raises the completion.
    void OnProductsReply(const std::shared_ptr<NetworkRequest>& request);
    // Hands the product ids to the platform store for its one initialisation of the process.
    void RegisterProductsWithStore(const std::vector<std::string>& productIds);
};
