#pragma once
#include <atomic>
#include <memory>
#include <utility>

#include "engine/core/event.h"

// The start flag of one plug-in start. A kit may report its start from a worker thread, so the flag
// is atomic; every start gets a fresh one, so a late report of an earlier start reaches nothing.
using PluginStartFlag = std::shared_ptr<std::atomic<bool>>;

// The one shape of every outside-service wrapper. The plugins manager starts a wrapper with Init and
// waits for OnPluginInitComplete; callers fetch wrappers by type and use them as their own class.
class IFrameworkPlugin {
public:
    engine::Event<> OnPluginInitComplete;

    IFrameworkPlugin() = default;
    IFrameworkPlugin(const IFrameworkPlugin&) = delete;
    IFrameworkPlugin& operator=(const IFrameworkPlugin&) = delete;
    virtual ~IFrameworkPlugin() = default;

    virtual void Init() = 0;
    virtual void OnInitCompleteInternal() = 0;
    virtual void RunUnitTest() = 0;

    // The flag of the start in progress, handed over by the plugins manager (empty otherwise). Only a
    // wrapper whose kit reports on a worker thread sets it directly, on the main thread in the work
    // that thread hands over; the others raise the event.
    PluginStartFlag startFlag;

protected:
    // A kit callback that does nothing once this wrapper is gone: kits answer on later frames.
    template <class F>
    auto Guarded(F work) const {
        return [alive = std::weak_ptr<const bool>(alive_), work = std::move(work)](auto&&... args) mutable {
            if (!alive.expired()) work(std::forward<decltype(args)>(args)...);
        };
    }
    std::weak_ptr<const bool> Alive() const { return alive_; }

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
