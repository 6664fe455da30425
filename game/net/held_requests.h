#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "game/net/network_request.h"

// Requests waiting for something before they go out again (a fresh token, a verified network, the
// player's answer), in the order they failed, each held once. Bounded: past the limit the oldest is
// dropped with a warning and its caller is told through its own error callback, so nothing waits
// forever unseen.
class HeldRequests {
public:
    using RequestPtr = std::shared_ptr<NetworkRequest>;
    static constexpr size_t Limit = 256;

    // Appends the request unless it is held already.
    void Hold(RequestPtr request);
    // Everything held, oldest first; the list is empty afterwards.
    std::vector<RequestPtr> TakeAll();
    void Clear() { requests_.clear(); }
    bool Empty() const { return requests_.empty(); }
    size_t Size() const { return requests_.size(); }
    bool Contains(const NetworkRequest* request) const;

private:
    std::deque<RequestPtr> requests_;
};
