#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/core/singleton.h"
#include "game/core/task_queue.h"

// Pictures the server names by web address, downloaded once (one at a time) and kept in memory
// while the manager is enabled. Not persistent: a scene's manager starts with an empty cache.
class TextureCacheManager : public Singleton<TextureCacheManager> {
public:
    // The target as given, or null when it was destroyed before the picture could be set.
    using ImageCallback = std::function<void(engine::Image*)>;
    using SpriteRendererCallback = std::function<void(engine::SpriteRenderer*)>;

    // Larger answers fail as a failed load rather than hold the queue or the memory.
    static constexpr size_t MaxImageBytes = 8u * 1024u * 1024u;
    // Larger pictures fail to decode, so a small compressed answer cannot claim a huge buffer.
    static constexpr int MaxImageSide = 4096;

    // Sets the picture of the address on the target, at once when cached, else after its download;
    // the callback runs in every case, also when the download failed and the target kept its picture.
    void SetTextureForSprite(engine::Image* image, const std::string& address, ImageCallback callback = {});
    void SetTextureForSprite(engine::SpriteRenderer* renderer, const std::string& address,
                             SpriteRendererCallback callback = {});
    // Downloads the picture into the cache unless it is there already.
    void PrecacheTexture(const std::string& address);
    // The first texture stored for an address stays.
    void AddTextureRef(const std::string& address, std::shared_ptr<engine::Texture2D> texture);

    // The download task: a GET asking for an image; a decoded picture goes to the live manager's
    // cache; failures are logged and keep nothing. Ends at the end of a frame. Only https addresses
    // are fetched, and http ones only on the loopback host; others fail without a request.
    static engine::Coroutine LoadTextureFromServer(std::string address);
    // True for the addresses LoadTextureFromServer may fetch.
    static bool IsFetchableAddress(const std::string& address);

    // A picture covering the whole texture, pivot at the centre.
    static std::shared_ptr<engine::Sprite> MakeSprite(const std::shared_ptr<engine::Texture2D>& texture);
    // The cached texture of the address, or null.
    std::shared_ptr<engine::Texture2D> FindTexture(const std::string& address) const;

    // Both exist only while the manager is enabled.
    std::optional<std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>>> textureCache;
    std::shared_ptr<TaskQueue> textureLoadingQueue;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Target>
    void SetPicture(Target* target, const std::string& address, std::function<void(Target*)> callback);
    template <class Target>
    static engine::Coroutine DownloadAndSet(engine::Ref<TextureCacheManager> manager,
                                            engine::Ref<Target> target, std::string address,
                                            std::function<void(Target*)> callback);
};
