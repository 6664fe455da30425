#include "game/core/debug_logs.h"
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
    // This client has no platform purchase store to initialise, so the ids stay unregistered and
    // every view list stays empty.
    DebugLogs::Log("IAP: " + std::to_string(productIds.size()) + " products, no platform store to register them with");
}
