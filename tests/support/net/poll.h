#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/future.h"
#include "engine/net/http_transport.h"

namespace testsupport {

// Polls the transport, sleeping 1 ms between polls, until done() holds or the limit passes.
// Returns whether done() held. Bounded so a broken transfer fails a test instead of hanging it.
inline bool PollUntil(engine::HttpTransport& transport, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        transport.Poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

template <class T>
bool PollUntilDone(engine::HttpTransport& transport, const engine::Future<T>& future,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return PollUntil(transport, [&] { return future.IsDone(); }, limit);
}

}  // namespace testsupport
