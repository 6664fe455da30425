#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work finished on another thread to the main thread: Post from any thread, Drain on the main
// thread once a frame (the frame does it first thing).
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted while draining waits for the next drain.
    static void Drain();
    static size_t Pending();
};

}  // namespace engine
