/*
 * Turns a picture's web address into a sprite on a target, by way of an in-memory texture map and
 * a queue that runs one download at a time. A request first looks in the map; on a miss a queued
 * task downloads and decodes the picture, stores the texture and then sets the sprite. Map and
 * queue come and go with the enabled state, so a download that outlives them finds no map and
 * stores nothing.
 */
#include "game/core/texture_cache_manager.h"

#include <utility>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/net/http_transport.h"
#include "engine/net/http_url.h"
#include "engine/render/image_decode.h"
#include "game/core/debug_logs.h"

bool TextureCacheManager::IsFetchableAddress(const std::string& address) {
    auto url = engine::HttpUrl::Parse(address);
    if (!url) return false;
    return url->scheme == "https" || (url->scheme == "http" && url->IsLoopbackHost());
}

// Needs a texture that is not null, since its size is read here; callers check first. The sprite
// is new on each call while the texture is shared.
std::shared_ptr<engine::Sprite> TextureCacheManager::MakeSprite(
    const std::shared_ptr<engine::Texture2D>& texture) {
    return engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)),
        engine::Vector2(0.5f, 0.5f));
}

std::shared_ptr<engine::Texture2D> TextureCacheManager::FindTexture(const std::string& address) const {
    if (!textureCache) return nullptr;
    auto it = textureCache->find(address);
    return it == textureCache->end() ? nullptr : it->second;
}

void TextureCacheManager::OnEnable() {
    textureCache.emplace();
    // The limit of 1 keeps downloads in call order. Tasks run as coroutines of this manager.
    textureLoadingQueue =
        TaskQueue::Create(1, [this](engine::Coroutine task) { StartCoroutine(std::move(task)); });
}

void TextureCacheManager::OnDisable() {
    textureCache.reset();
    textureLoadingQueue.reset();
}

void TextureCacheManager::AddTextureRef(const std::string& address,
                                        std::shared_ptr<engine::Texture2D> texture) {
    if (!textureCache || !texture) return;
    textureCache->try_emplace(address, std::move(texture));
}

void TextureCacheManager::PrecacheTexture(const std::string& address) {
    if (FindTexture(address)) return;
    if (!textureLoadingQueue) {
        DebugLogs::LogWarning("Picture not precached, the image cache is disabled");
        return;
    }
    textureLoadingQueue->Run(LoadTextureFromServer(address));
}

void TextureCacheManager::SetTextureForSprite(engine::Image* image, const std::string& address,
                                              ImageCallback callback) {
    SetPicture<engine::Image>(image, address, std::move(callback));
}

void TextureCacheManager::SetTextureForSprite(engine::SpriteRenderer* renderer, const std::string& address,
                                              SpriteRendererCallback callback) {
    SetPicture<engine::SpriteRenderer>(renderer, address, std::move(callback));
}

template <class Target>
void TextureCacheManager::SetPicture(Target* target, const std::string& address,
                                     std::function<void(Target*)> callback) {
    // A raw pointer could dangle by the time a queued download ends; the handle gives null once
    // the target is destroyed.
    engine::Ref<Target> handle(target);
    // On a hit everything happens before the call returns; on a miss the callback comes at the end
    // of a frame at the earliest.
    if (auto texture = FindTexture(address)) {
        if (Target* live = handle.Get()) live->sprite = MakeSprite(texture);
        if (callback) callback(handle.Get());
        return;
    }
    if (!textureLoadingQueue) {
        // The caller's follow-up still runs, as after a failed download.
        DebugLogs::LogWarning("Picture not set, the image cache is disabled");
        if (callback) callback(handle.Get());
        return;
    }
    textureLoadingQueue->Run(DownloadAndSet<Target>(this, handle, address, std::move(callback)));
}

template <class Target>
engine::Coroutine TextureCacheManager::DownloadAndSet(engine::Ref<TextureCacheManager> manager,
                                                      engine::Ref<Target> target, std::string address,
                                                      std::function<void(Target*)> callback) {
    // Awaited inside the queued task, so the queue's one slot stays taken until the callback has
    // run. No result comes back: success shows only as a cache entry.
    co_await LoadTextureFromServer(address);
    Target* live = target.Get();
    if (live) {
        if (auto* self = manager.Get())
            if (auto texture = self->FindTexture(address)) live->sprite = MakeSprite(texture);
    }
    if (callback) callback(live);
}

// The address is taken by value because the task may start long after the caller's string is gone.
engine::Coroutine TextureCacheManager::LoadTextureFromServer(std::string address) {
    std::shared_ptr<engine::Texture2D> texture;
    // A picture's address may name a player (a profile picture): no log line carries it.
    if (!IsFetchableAddress(address)) {
        DebugLogs::LogError("Picture download refused, not https");
    } else {
        engine::HttpRequest request;
        request.method = "GET";
        request.url = address;
        request.headers = {{"Accept", "image/*"}};
        // The transport stops reading past the limit, so a huge answer never sits in memory.
        request.maxResponseBytes = MaxImageBytes;
        auto answer = engine::HttpTransport::Current()->Send(std::move(request));
        // The reply lives in the future's shared state, which answer keeps.
        const engine::HttpResponse& response = co_await answer;
        // The checks go from transport to status to size to content, so the log names the first
        // that failed. Statuses 200 to 299 pass, and a body of exactly 8388608 bytes is still
        // within the limit.
        if (!response.Answered()) {
            DebugLogs::LogError("Picture download failed: " + response.transportError);
        } else if (response.status < 200 || response.status >= 300) {
            DebugLogs::LogError("Picture download failed: HTTP " + std::to_string(response.status));
        } else if (response.body.size() > MaxImageBytes) {
            DebugLogs::LogError("Picture download failed: answer larger than " +
                                std::to_string(MaxImageBytes) + " bytes");
        } else if (!(texture = engine::DecodeImage(response.body, MaxImageSide))) {
            DebugLogs::LogError("Picture download failed: not a picture");
        } else {
            texture->name = address;
        }
    }
    // Instance is asked only now, since the manager that queued the task may have been replaced
    // during the download.
    if (texture)
        if (auto* manager = Instance()) manager->AddTextureRef(address, std::move(texture));
    // Reached on refusals and failures too, so even a refused address, when queued, holds its
    // place until the end of the frame.
    co_await engine::WaitForEndOfFrame();
}
