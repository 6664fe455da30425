#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class App;
}

// Timed work of the outside-service stand-ins, run on the main thread in the frame's input phase:
// once after a number of seconds of real (unscaled) time, or once every frame. Work is never run in
// the frame that schedules it, and is dropped once its owner is gone.
class ServiceTimers {
public:
    explicit ServiceTimers(engine::App& app);

    // The timers of the running app; none without one.
    static ServiceTimers* Current();
    // Runs `work` once, on the first frame at least `seconds` of real time from now (a later frame).
    static void After(double seconds, std::weak_ptr<const void> owner, std::function<void()> work);
    // Runs `work` every frame from the next one on, until it returns false.
    static void EveryFrame(std::weak_ptr<const void> owner, std::function<bool()> work);

    size_t Pending() const { return entries_.size() + added_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        uint64_t minFrame = 0;
        double dueRealTime = 0;
        std::function<void()> once;
        std::function<bool()> repeat;
    };
    void Add(Entry entry);
    void Run();

    engine::App& app_;
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
};
