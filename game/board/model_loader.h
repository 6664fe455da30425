#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class App;
}

// What an asynchronous instantiation delivers: the copy when it succeeded.
struct ModelInstantiateResult {
    std::string address;
    engine::AssetStatus status = engine::AssetStatus::None;
    engine::Ref<engine::GameObject> result;
    bool Succeeded() const { return status == engine::AssetStatus::Succeeded && static_cast<bool>(result); }
};

// Models by address: the object templates registered with the app, instantiated asynchronously
// under a parent, on a later frame as the asset registry delivers its loads. A per-app service
// (App::Extension<ModelLoader>()). A load whose parent is gone by then makes nothing and calls
// nothing back; an unknown address fails.
class ModelLoader {
public:
    using Callback = std::function<void(const ModelInstantiateResult&)>;
    using Completion = engine::AssetRegistry::Completion;

    explicit ModelLoader(engine::App& app);
    static ModelLoader* Current();

    void InstantiateAsync(const std::string& address, engine::GameObject* parent, Callback done);

    // Test controls, as the asset registry's.
    void SetCompletion(Completion mode, int delayFrames = 1);
    void FailAddress(const std::string& address) { failing_.insert(address); }
    void CompletePending();
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        uint64_t dueFrame = 0;
        std::string address;
        engine::Ref<engine::GameObject> parent;
        Callback done;
    };
    void Complete(Pending pending);
    void Tick();

    engine::App& app_;
    std::vector<Pending> pending_;
    std::set<std::string> failing_;
    Completion completion_ = Completion::NextFrame;
    int delayFrames_ = 1;
};
