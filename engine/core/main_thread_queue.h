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

    // Work handed to another thread and not done yet: counted from Expect (before the hand-over) to
    // Fulfil (on the other thread, once what it posts and sets is posted and set). A run that must play
    // the same frames every time waits for it before a frame, as it waits for answers on their way.
    static void Expect();
    static void Fulfil();
    static size_t Expected();
};

}  // namespace engine
