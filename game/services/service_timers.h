#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class App;
}

// Timed work of the outside-service stand-ins, run once on the main thread in the frame's input
// phase after a number of seconds of real (unscaled) time. Work is never run in the frame that
// schedules it, and is dropped once its owner is gone.
class ServiceTimers {
public:
    explicit ServiceTimers(engine::App& app);

    // The timers of the running app; none without one.
    static ServiceTimers* Current();
    // Runs `work` once, on the first frame at least `seconds` of real time from now (a later frame).
    static void After(double seconds, std::weak_ptr<const void> owner, std::function<void()> work);

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        uint64_t minFrame = 0;
        double dueRealTime = 0;
        std::function<void()> work;
    };
    void Run();

    engine::App& app_;
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
};
