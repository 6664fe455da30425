#pragma once
#include <memory>
#include <optional>

#include "engine/data/record.h"
#include "game/net/network_request.h"

// The reply of a finished call read into the call's reply record; none when the request is of another
// call or its reply text is empty.
template <class R>
std::optional<typename R::ResponseHelper> ReadReplyOf(const std::shared_ptr<NetworkRequest>& request,
                                                      const engine::ReadOptions& options = {}) {
    auto* call = dynamic_cast<R*>(request.get());
    if (!call) return std::nullopt;
    return call->template ReadResponse<typename R::ResponseHelper>(options);
}
