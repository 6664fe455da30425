#include "engine/assets/asset_registry.h"
#include "game/core/texture_cache_manager.h"
#include "game/core/utils.h"

using namespace engine;

namespace {

AssetHandle<Sprite> Load(AssetRegistry& assets, const std::string& address, Sprite*) {
    return assets.LoadSprite(address);
}
AssetHandle<Material> Load(AssetRegistry& assets, const std::string& address, Material*) {
    return assets.LoadMaterial(address);
}

// The shared body of the loaders: start the load, attach the callback, wait, then set the asset on
// the target when it succeeded and the target is still there.
template <class Asset, class Target, class Set>
Coroutine LoadOnto(Ref<Target> target, std::string address, Utils::LoadCallback<Asset> onComplete, Set set) {
    auto* assets = AssetRegistry::Current();
    if (address.empty() || !assets) co_return;
    auto handle = Load(*assets, address, static_cast<Asset*>(nullptr));
    if (onComplete) handle.OnComplete(onComplete);
    const auto& result = co_await handle;
    if (result.Succeeded() && target) set(*target, result.result);
}

}  // namespace

Coroutine Utils::LoadSpriteOnImage(Ref<Image> image, std::string address, LoadCallback<Sprite> onComplete) {
    if (!image) return {};
    return LoadOnto<Sprite>(image, std::move(address), std::move(onComplete),
                            [](Image& i, const std::shared_ptr<Sprite>& s) { i.sprite = s; });
}

Coroutine Utils::LoadSpriteOnSpriteRenderer(Ref<SpriteRenderer> renderer, std::string address,
                                            LoadCallback<Sprite> onComplete) {
    if (!renderer) return {};
    return LoadOnto<Sprite>(renderer, std::move(address), std::move(onComplete),
                            [](SpriteRenderer& r, const std::shared_ptr<Sprite>& s) { r.sprite = s; });
}

Coroutine Utils::LoadMaterialOnSpriteRenderer(Ref<Renderer> renderer, std::string address,
                                              LoadCallback<Material> onComplete) {
    // Only the address decides whether the load starts; the renderer may go with its scene meanwhile.
    return LoadOnto<Material>(renderer, std::move(address), std::move(onComplete),
                              [](Renderer& r, const std::shared_ptr<Material>& m) { r.material = m; });
}

Coroutine Utils::LoadTextureFromServer(std::string address) {
    return TextureCacheManager::LoadTextureFromServer(std::move(address));
}

void Utils::ChangeLayerRecursive(GameObject* object, int layer) {
    if (!object) return;
    object->layer = layer;
    for (auto& child : object->children()) ChangeLayerRecursive(child.get(), layer);
}
