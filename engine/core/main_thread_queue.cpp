/*
 * Collects work under a mutex in one list and runs it from a second, beside a separate count of
 * work still expected.
 */
#include "engine/core/main_thread_queue.h"

#include <string>

#include "engine/core/trace.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
std::vector<std::function<void()>> g_running;
size_t g_expected = 0;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_pending.empty()) return;
        // Work must not call Drain itself, as this swap would change the list being walked.
        g_running.swap(g_pending);
    }
    if (Trace::On()) Trace::Line("work from other threads: " + std::to_string(g_running.size()));
    // The lock is released by now, so work may call Post without deadlocking on the non-recursive
    // mutex.
    for (auto& work : g_running) work();
    g_running.clear();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pending.size();
}

void MainThreadQueue::Expect() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_expected;
}

void MainThreadQueue::Fulfil() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // An unmatched Fulfil stays at zero rather than wrapping the unsigned count.
    if (g_expected > 0) --g_expected;
}

size_t MainThreadQueue::Expected() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_expected;
}

}  // namespace engine
