/*
 * Keeps failed requests in a queue until recovery takes them all for sending again. Identity is
 * the object's address, so two equal calls are held separately.
 */
#include "game/net/held_requests.h"

#include <algorithm>

#include "game/core/debug_logs.h"
#include "game/net/game_network_request.h"

void HeldRequests::Hold(RequestPtr request) {
    if (!request || Contains(request.get())) return;
    requests_.push_back(std::move(request));
    if (requests_.size() <= Limit) return;
    // The 257th request pushes out the first, which is moved out of the queue before its callback
    // runs, so that callback finds the list already within its limit.
    auto dropped = std::move(requests_.front());
    requests_.pop_front();
    DebugLogs::LogWarning("Too many requests waiting to be sent again; dropped " + dropped->GetUrl());
    if (auto* call = dynamic_cast<GameNetworkRequest*>(dropped.get()); call && call->onErrorSpecific)
        call->onErrorSpecific(dropped);
}

std::vector<HeldRequests::RequestPtr> HeldRequests::TakeAll() {
    std::vector<RequestPtr> taken(std::make_move_iterator(requests_.begin()),
                                  std::make_move_iterator(requests_.end()));
    // Emptied before the caller starts re-sending, so a request that fails again is held afresh.
    requests_.clear();
    return taken;
}

bool HeldRequests::Contains(const NetworkRequest* request) const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [&](const RequestPtr& held) { return held.get() == request; });
}
