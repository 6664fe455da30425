#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"

namespace engine {

enum class NetworkStatus { Offline, PendingVerification, Error, Mismatch, NetVerified };

// Tells whether the network really reaches the outside, not merely whether an interface is up.
// Main thread only. NetVerified is the only status that means "connected".
class ReachabilityChecker {
public:
    virtual ~ReachabilityChecker() = default;
    virtual NetworkStatus Status() const = 0;
    // Starts a fresh check; until it ends the status reads PendingVerification.
    virtual void VerifyAgain() = 0;
    // A request got no answer: the network no longer counts as verified until a check says so.
    virtual void MarkUnverified() = 0;

    // Never null: until one is set, a stand-in reports Offline, so nothing goes out unverified.
    static std::shared_ptr<ReachabilityChecker> Current();
    static void SetCurrent(std::shared_ptr<ReachabilityChecker> checker);
};

// For tests: the status is whatever was set. VerifyAgain applies the scripted next status (once)
// or keeps the current one; either way at once, with no pending phase. MarkUnverified is only
// counted, so a test scripts the status itself.
class SettableReachability final : public ReachabilityChecker {
public:
    explicit SettableReachability(NetworkStatus status = NetworkStatus::NetVerified) : status_(status) {}

    NetworkStatus Status() const override { return status_; }
    void VerifyAgain() override;
    void MarkUnverified() override { ++unverifiedCount_; }

    void SetStatus(NetworkStatus status) { status_ = status; }
    void SetNextStatus(std::optional<NetworkStatus> status) { next_ = status; }
    int VerifyCount() const { return verifyCount_; }
    int UnverifiedCount() const { return unverifiedCount_; }

private:
    NetworkStatus status_;
    std::optional<NetworkStatus> next_;
    int verifyCount_ = 0;
    int unverifiedCount_ = 0;
};

// The desktop checker: the network counts as verified when the game's own server answers. It
// sends a GET of the server address through the current HTTP transport, once when created and
// again on each VerifyAgain; any HTTP answer, whatever its status, is NetVerified; no answer is
// Offline; an address that is not an http(s) URL is Error. Mismatch is never reported here. A
// request that got no answer makes a verified network Offline until the next check (a check that
// is running goes on). Completions arrive through the transport's Poll; a check overtaken by a
// newer one is ignored.
class ServerReachability final : public ReachabilityChecker {
public:
    // An empty address reads the "serverAddress" setting at every check.
    explicit ServerReachability(std::string address = {});
    ~ServerReachability() override;

    NetworkStatus Status() const override;
    void VerifyAgain() override;
    void MarkUnverified() override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::NetworkStatus, {engine::NetworkStatus::Offline, "Offline"},
                  {engine::NetworkStatus::PendingVerification, "PendingVerification"},
                  {engine::NetworkStatus::Error, "Error"}, {engine::NetworkStatus::Mismatch, "Mismatch"},
                  {engine::NetworkStatus::NetVerified, "NetVerified"});
