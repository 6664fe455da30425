// The catalogue: its request, its answer, the products' registration with the platform store and
// the lookups the store views make.
#include <algorithm>

#include "engine/data/enum_names.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/core/texture_cache_manager.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/store_requests.h"
#include "game/store/iap_manager.h"

void IAPManager::GetProductsAPI(std::optional<std::string> gameView) {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    engine::Ref<IAPManager> self = this;
    // No error callback: a failure is re-sent by the request layer, and the completion waits for an answer.
    network->IapGetProducts(
        [self](const std::shared_ptr<NetworkRequest>& request) {
            if (auto* manager = self.Get()) manager->OnProductsReply(request);
        },
        nullptr, gameView);
}

void IAPManager::OnProductsReply(const std::shared_ptr<NetworkRequest>& request) {
    auto* call = dynamic_cast<IapGetProductsRequest*>(request.get());
    const bool hasBody = call && !call->GetResponsePayload().empty();
    if (hasBody) {
        // A body that does not read as a catalogue counts as one without products.
        auto reply = call->ReadResponse<IapGetProductsRequest::ResponseHelper>();
        productsData = reply ? std::move(reply->iapProducts) : std::vector<IapProductData>{};
        ++productsRevision_;
        std::vector<std::string> productIds;
        auto* textures = TextureCacheManager::Instance();
        for (const auto& product : productsData) {
            if (product.id) productIds.push_back(*product.id);
            if (textures && product.imageURL && !product.imageURL->empty()) textures->PrecacheTexture(*product.imageURL);
        }
        RegisterProductsWithStore(productIds);
    }
    OnIapGetProductsComplete.Raise();
}

void IAPManager::RegisterProductsWithStore(const std::vector<std::string>& productIds) {
    // The store initialises once per process; later catalogues stay unregistered until the next launch.
    if (IsInitialized()) return;
    StoreConfiguration configuration;
    configuration.consumableProductIds = productIds;
    kit_->Initialize(*this, std::move(configuration));
}

void IAPManager::OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<StoreExtensionProvider> extensions) {
    m_StoreController = std::move(controller);
    m_StoreExtensionProvider = std::move(extensions);
    ++productsRevision_;
    DebugLogs::Log("IAP: store initialised");
}

void IAPManager::OnInitializeFailed(StoreInitializationFailure reason) {
    // Silent: the next catalogue tries again, and the views find the store not ready.
    DebugLogs::Log("IAP: store initialisation failed, reason " + std::to_string(static_cast<int>(reason)));
}

bool IAPManager::IsProductValid(const std::string& productId) const {
    if (!IsInitialized()) return false;
    const auto* product = m_StoreController->WithID(productId);
    return product && product->availableToPurchase;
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
