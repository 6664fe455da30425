/*
 * Runs queued work on a later frame. After adds entries to added_; Run, registered for the input
 * phase by the constructor, moves them to entries_, takes out the due ones and calls them in the
 * order they were added.
 */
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
    // Without a running app the work is dropped, and a promise it was to resolve stays open.
    if (!timers || !work) return;
    const auto& time = timers->app_.TimeValues();
    // Scheduled in frame 10 with 0 seconds, work gets minFrame 11. Negative seconds count as 0.
    timers->added_.push_back({std::move(owner), time.frameCount + 1,
                              time.realTime + (seconds > 0 ? seconds : 0), std::move(work)});
}

void ServiceTimers::Run() {
    // Work added while running waits for the next frame.
    for (auto& entry : added_) entries_.push_back(std::move(entry));
    added_.clear();
    const auto& time = app_.TimeValues();
    // Collected first and called afterwards, so an owner released by earlier work is noticed by
    // the second check below.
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
    for (auto& entry : due)
        if (!entry.owner.expired()) entry.work();
}
