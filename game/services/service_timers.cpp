#include "game/services/service_timers.h"

#include "engine/core/app.h"

ServiceTimers::ServiceTimers(engine::App& app) : app_(app) {
    app.AddSystem(engine::App::Phase::Input, [this](float, float) { Run(); });
}

ServiceTimers* ServiceTimers::Current() {
    auto* app = engine::App::Current();
    return app ? &app->Extension<ServiceTimers>() : nullptr;
}

void ServiceTimers::After(double seconds, std::weak_ptr<const void> owner, std::function<void()> work) {
    auto* timers = Current();
    if (!timers || !work) return;
    Entry entry;
    entry.owner = std::move(owner);
    entry.dueRealTime = timers->app_.TimeValues().realTime + (seconds > 0 ? seconds : 0);
    entry.once = std::move(work);
    timers->Add(std::move(entry));
}

void ServiceTimers::EveryFrame(std::weak_ptr<const void> owner, std::function<bool()> work) {
    auto* timers = Current();
    if (!timers || !work) return;
    Entry entry;
    entry.owner = std::move(owner);
    entry.dueRealTime = timers->app_.TimeValues().realTime;
    entry.repeat = std::move(work);
    timers->Add(std::move(entry));
}

void ServiceTimers::Add(Entry entry) {
    entry.minFrame = app_.TimeValues().frameCount + 1;
    added_.push_back(std::move(entry));
}

void ServiceTimers::Run() {
    // Work added while running waits for the next frame.
    for (auto& entry : added_) entries_.push_back(std::move(entry));
    added_.clear();
    const auto& time = app_.TimeValues();
    std::vector<Entry> due;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->owner.expired()) {
            it = entries_.erase(it);
        } else if (time.frameCount >= it->minFrame && time.realTime + 1e-9 >= it->dueRealTime) {
            due.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& entry : due) {
        if (entry.owner.expired()) continue;
        if (entry.once) {
            entry.once();
        } else if (entry.repeat()) {
            entry.minFrame = 0;
            added_.push_back(std::move(entry));
        }
    }
}
