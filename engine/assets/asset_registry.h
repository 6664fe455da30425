#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/future.h"
#include "engine/render/texture.h"

namespace engine {

class App;

// A built-in data asset: JSON text served by address.
struct DataAsset {
    std::string address;
    std::string text;
};

enum class AssetStatus { None, Succeeded, Failed };

template <class T>
struct AssetResult {
    std::string address;
    AssetStatus status = AssetStatus::None;
    std::shared_ptr<T> result;
    bool Succeeded() const { return status == AssetStatus::Succeeded && result != nullptr; }
};

template <class T>
using AssetHandle = Future<AssetResult<T>>;

// Sprites, materials and data assets by address, loaded asynchronously: a load completes on a later
// frame unless tests ask for another timing. Data assets not registered in memory are read from the
// data root ("<root>/<address>").
class AssetRegistry {
public:
    enum class Completion { NextFrame, Immediate, Manual };

    explicit AssetRegistry(App& app);
    static AssetRegistry* Current();

    void SetDataRoot(std::string root) { dataRoot_ = std::move(root); }
    const std::string& DataRoot() const { return dataRoot_; }
    void AddSprite(const std::string& address, std::shared_ptr<Sprite> sprite);
    void AddMaterial(const std::string& address, std::shared_ptr<Material> material);
    void AddData(const std::string& address, std::string text);

    AssetHandle<Sprite> LoadSprite(const std::string& address);
    AssetHandle<Material> LoadMaterial(const std::string& address);
    AssetHandle<DataAsset> LoadData(const std::string& address);
    // Synchronous read of a data asset, for loads that must finish inside their call.
    std::shared_ptr<DataAsset> GetData(const std::string& address);

    // Test controls.
    void SetCompletion(Completion mode, int delayFrames = 1);
    void FailAddress(const std::string& address) { failing_.insert(address); }
    void CompletePending();
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        uint64_t dueFrame;
        std::function<void()> complete;
    };
    template <class T>
    AssetHandle<T> Deliver(const std::string& address, std::shared_ptr<T> found);
    void Tick();

    std::string dataRoot_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<DataAsset>> data_;
    std::set<std::string> failing_;
    std::vector<Pending> pending_;
    Completion completion_ = Completion::NextFrame;
    int delayFrames_ = 1;
};

}  // namespace engine
