#include "engine/assets/asset_registry.h"
#include "game/core/utils.h"

using namespace engine;

namespace {
template <class T>
Future<AssetResult<T>> Load(AssetRegistry& assets, const std::string& address);
template <>
Future<AssetResult<Sprite>> Load<Sprite>(AssetRegistry& assets, const std::string& address) {
    return assets.LoadSprite(address);
}
template <>
Future<AssetResult<Material>> Load<Material>(AssetRegistry& assets, const std::string& address) {
    return assets.LoadMaterial(address);
}
}  // namespace

Coroutine Utils::LoadSpriteOnImage(Ref<Image> image, std::string address, LoadCallback<Sprite> onComplete) {
    auto* assets = AssetRegistry::Current();
    if (!image || address.empty() || !assets) co_return;
    auto handle = Load<Sprite>(*assets, address);
    if (onComplete) handle.OnComplete(onComplete);
    const auto& result = co_await handle;
    if (result.Succeeded() && image) image->sprite = result.result;
}

Coroutine Utils::LoadSpriteOnSpriteRenderer(Ref<SpriteRenderer> renderer, std::string address,
                                            LoadCallback<Sprite> onComplete) {
    auto* assets = AssetRegistry::Current();
    if (!renderer || address.empty() || !assets) co_return;
    auto handle = Load<Sprite>(*assets, address);
    if (onComplete) handle.OnComplete(onComplete);
    const auto& result = co_await handle;
    if (result.Succeeded() && renderer) renderer->sprite = result.result;
}

Coroutine Utils::LoadMaterialOnSpriteRenderer(Ref<Renderer> renderer, std::string address,
                                              LoadCallback<Material> onComplete) {
    auto* assets = AssetRegistry::Current();
    if (address.empty() || !assets) co_return;
    auto handle = Load<Material>(*assets, address);
    if (onComplete) handle.OnComplete(onComplete);
    const auto& result = co_await handle;
    // The renderer may have gone with its scene while the load ran.
    if (result.Succeeded() && renderer) renderer->material = result.result;
}

void Utils::ChangeLayerRecursive(GameObject* object, int layer) {
    if (!object) return;
    object->layer = layer;
    for (auto& child : object->children()) ChangeLayerRecursive(child.get(), layer);
}
