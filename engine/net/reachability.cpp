/*
 * Decides whether the network counts as connected by asking a server, and holds the checker that
 * Current hands out. VerifyAgain gives each check a new generation, sends a GET and returns. The
 * answer comes later, from the transport's Poll, and writes the shared State that Status reads.
 */
#include "engine/net/reachability.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/net/http_transport.h"
#include "engine/net/http_url.h"

namespace engine {
namespace {

std::shared_ptr<ReachabilityChecker>& Slot() {
    static std::shared_ptr<ReachabilityChecker> slot;
    return slot;
}

std::shared_ptr<ReachabilityChecker> Fallback() {
    static auto fallback = std::make_shared<SettableReachability>(NetworkStatus::Offline);
    return fallback;
}

}  // namespace

std::shared_ptr<ReachabilityChecker> ReachabilityChecker::Current() {
    auto& slot = Slot();
    return slot ? slot : Fallback();
}

void ReachabilityChecker::SetCurrent(std::shared_ptr<ReachabilityChecker> checker) {
    auto previous = std::exchange(Slot(), std::move(checker));
    previous.reset();
}

void SettableReachability::VerifyAgain() {
    ++verifyCount_;
    if (next_) {
        status_ = *next_;
        next_.reset();
    }
}

struct ServerReachability::State {
    std::string address;
    NetworkStatus status = NetworkStatus::PendingVerification;
    uint64_t generation = 0;
};

ServerReachability::ServerReachability(std::string address) : state_(std::make_shared<State>()) {
    state_->address = std::move(address);
    VerifyAgain();
}

// The transport may still hold a check's callback; it finds the state gone and does nothing.
ServerReachability::~ServerReachability() = default;

NetworkStatus ServerReachability::Status() const { return state_->status; }

void ServerReachability::MarkUnverified() {
    // Other statuses stay: a pending check will still give its own result, and Error holds until
    // the next check.
    if (state_->status == NetworkStatus::NetVerified) state_->status = NetworkStatus::Offline;
}

void ServerReachability::VerifyAgain() {
    // Raised before the address test, so a check that ends in Error also outdates earlier ones. If
    // check 1 is in flight and check 2 finds a bad address, answer 1 arrives with generation 1
    // against 2 and is dropped.
    auto generation = ++state_->generation;
    auto address = state_->address.empty() ? Settings::GetString("serverAddress") : state_->address;
    if (!HttpUrl::IsHttp(address)) {
        Log::Error("reachability: the server address is not an http(s) URL");
        state_->status = NetworkStatus::Error;
        return;
    }
    state_->status = NetworkStatus::PendingVerification;

    HttpRequest request;
    request.method = "GET";
    request.url = address;
    request.logsAddress = true;
    std::weak_ptr<State> weak = state_;
    HttpTransport::Current()->Send(std::move(request)).OnComplete([weak, generation](const HttpResponse& r) {
        auto state = weak.lock();
        if (!state || state->generation != generation) return;
        state->status = r.Answered() ? NetworkStatus::NetVerified : NetworkStatus::Offline;
        if (!r.Answered()) Log::Warning("reachability: the server did not answer");
    });
}

}  // namespace engine
