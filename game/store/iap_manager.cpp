#include "game/store/iap_manager.h"

#include <algorithm>

#include "engine/data/enum_names.h"
#include "game/core/server_time.h"

bool IAPManager::IsProductValid(const std::string&) const {
    // Nothing is known to a store that has not initialised.
    return IsInitialized();
}

std::vector<IapProductData> IAPManager::GetProductsForGameView(std::string_view gameView) const {
    std::vector<IapProductData> products;
    for (const auto& product : productsData)
        if (product.gameView == gameView && product.id && IsProductValid(*product.id))
            products.push_back(product);
    std::stable_sort(products.begin(), products.end(),
                     [](const IapProductData& a, const IapProductData& b) { return a.weight < b.weight; });
    return products;
}

bool IAPManager::IsTimedProductAvailable(GlobalEnums::IapGameViewType gameView) const {
    auto products = GetProductsForGameView(engine::EnumToName(gameView));
    return !products.empty() && products.front().duration - ServerTime::Current() > 0;
}

void IAPManager::BuyConsumable(const std::string& productId) {
    OnIapBuyStart.Raise();
    purchase_product_id = productId;
    // Without an initialised store nothing can be sold.
    OnIapBuyErrorNotInitialized.Raise();
}
