/*
 * Looks in the texture cache before and after a possible download, so both cases end in the same
 * final checks.
 */
#include "game/store/store_picture.h"

#include "game/core/texture_cache_manager.h"

engine::Coroutine LoadStorePicture(engine::Ref<engine::Image> image, std::string address,
                                   std::function<bool()> stillWanted) {
    auto* cache = TextureCacheManager::Instance();
    if (!cache || address.empty()) co_return;
    if (!cache->FindTexture(address)) co_await TextureCacheManager::LoadTextureFromServer(address);
    // The wait may have outlived the manager, so it is fetched again rather than reused.
    cache = TextureCacheManager::Instance();
    auto texture = cache ? cache->FindTexture(address) : nullptr;
    auto* target = image.Get();
    if (!texture || !target || (stillWanted && !stillWanted())) co_return;
    target->sprite = TextureCacheManager::MakeSprite(texture);
}
