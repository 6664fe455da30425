/*
 * Serves sprites, materials and data assets by address and hands each load back as a future. The
 * Load calls look the address up and pass the asset, or null, to one delivery step, which settles
 * success or failure at once and either resolves the promise there or queues it with a due frame.
 * Queued loads complete in a tick hooked into the Input phase, or when CompletePending is called.
 */
#include "engine/assets/asset_registry.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/file_io.h"

namespace engine {

AssetRegistry::AssetRegistry(App& app) {
    app.AddSystem(App::Phase::Input, [this](float, float) { Tick(); });
}

AssetRegistry* AssetRegistry::Current() {
    App* app = App::Current();
    return app ? &app->Extension<AssetRegistry>() : nullptr;
}

void AssetRegistry::AddSprite(const std::string& address, std::shared_ptr<Sprite> sprite) {
    sprites_[address] = std::move(sprite);
}
void AssetRegistry::AddMaterial(const std::string& address, std::shared_ptr<Material> material) {
    materials_[address] = std::move(material);
}
void AssetRegistry::AddData(const std::string& address, std::string text) {
    data_[address] = std::make_shared<DataAsset>(DataAsset{address, std::move(text)});
}

void AssetRegistry::SetCompletion(Completion mode, int delayFrames) {
    completion_ = mode;
    // A delay of 0 or less becomes 1, so a queued load is never due in the frame that asked for
    // it.
    delayFrames_ = delayFrames < 1 ? 1 : delayFrames;
}

template <class T>
AssetHandle<T> AssetRegistry::Deliver(const std::string& address, std::shared_ptr<T> found) {
    Promise<AssetResult<T>> promise;
    AssetResult<T> result;
    result.address = address;
    // The outcome is fixed here: an asset registered while the load is still pending does not turn
    // a failure into a success.
    if (found && !failing_.count(address)) {
        result.status = AssetStatus::Succeeded;
        result.result = std::move(found);
    } else {
        result.status = AssetStatus::Failed;
        Log::Warning("Asset not found: " + address);
    }
    if (completion_ == Completion::Immediate) {
        promise.Resolve(std::move(result));
    } else {
        // Asked for in frame 10 with a delay of 2, a load is due in frame 12.
        pending_.push_back({Time::FrameCount() + static_cast<uint64_t>(delayFrames_),
                            [promise, result = std::move(result)]() mutable { promise.Resolve(std::move(result)); }});
    }
    return promise.GetFuture();
}

AssetHandle<Sprite> AssetRegistry::LoadSprite(const std::string& address) {
    auto it = sprites_.find(address);
    return Deliver<Sprite>(address, it == sprites_.end() ? nullptr : it->second);
}
AssetHandle<Material> AssetRegistry::LoadMaterial(const std::string& address) {
    auto it = materials_.find(address);
    return Deliver<Material>(address, it == materials_.end() ? nullptr : it->second);
}
AssetHandle<DataAsset> AssetRegistry::LoadData(const std::string& address) {
    return Deliver<DataAsset>(address, GetData(address));
}

std::shared_ptr<DataAsset> AssetRegistry::GetData(const std::string& address) {
    auto it = data_.find(address);
    if (it != data_.end()) return it->second;
    // Addresses are relative paths inside the data root, never outside it.
    if (dataRoot_.empty() || address.empty() || address.front() == '/' || address.find("..") != std::string::npos)
        return nullptr;
    auto text = ReadTextFile(dataRoot_ + "/" + address);
    if (!text) return nullptr;
    auto asset = std::make_shared<DataAsset>(DataAsset{address, std::move(*text)});
    // Later calls get this same object without another read; a failed read is not remembered and
    // is tried again.
    data_[address] = asset;
    return asset;
}

void AssetRegistry::Tick() {
    if (completion_ == Completion::Manual || pending_.empty()) return;
    uint64_t now = Time::FrameCount();
    // Due entries leave pending_ before any of them completes, because a completion may start
    // another load and so grow pending_.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.complete();
}

void AssetRegistry::CompletePending() {
    // Due frames are ignored here; loads queued by these completions wait in the emptied list.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) p.complete();
}

}  // namespace engine
