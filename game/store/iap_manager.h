#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/store/iap_records.h"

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
};
