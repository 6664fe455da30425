/*
 * Puts a downloaded picture into a UI image that may be re-bound while the download runs. Show and
 * ShowFallback share one counter: a call that reaches its increment makes earlier tokens stale,
 * and the completion callback compares its own token with the counter before it touches the image.
 */
#include "game/competitions/row_picture.h"

#include "engine/core/object.h"
#include "engine/net/http_url.h"
#include "game/core/texture_cache_manager.h"

bool RowPicture::IsFetchable(const std::string& address) {
    auto url = engine::HttpUrl::Parse(address);
    return url && url->scheme == "https";
}

void RowPicture::ShowFallback(engine::Image* image, const std::shared_ptr<engine::Sprite>& fallback) {
    ++*binding_;
    if (image) image->SetSprite(fallback);
}

void RowPicture::Show(engine::Image* image, const std::string& address,
                      const std::shared_ptr<engine::Sprite>& fallback) {
    if (!IsFetchable(address)) return ShowFallback(image, fallback);
    auto* cache = TextureCacheManager::Instance();
    if (!cache || !image) return;
    const uint64_t mine = ++*binding_;
    // Held weakly, so a late callback can tell that this object has gone and does not keep its
    // counter alive.
    std::weak_ptr<uint64_t> binding = binding_;
    engine::Ref<engine::Image> target(image);
    // The cache is asked for the download only; the picture is set here, for the binding still current.
    cache->SetTextureForSprite(static_cast<engine::Image*>(nullptr), address,
                               [binding, mine, target, address](engine::Image*) {
                                   auto current = binding.lock();
                                   auto* live = target.Get();
                                   auto* manager = TextureCacheManager::Instance();
                                   // If two calls to Show take tokens 1 and 2, the first download
                                   // to end finds 2 where it expects 1 and leaves the image alone.
                                   if (!current || *current != mine || !live || !manager) return;
                                   if (auto texture = manager->FindTexture(address))
                                       live->SetSprite(TextureCacheManager::MakeSprite(texture));
                               });
}
