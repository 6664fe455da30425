#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/coroutine.h"
#include "game/net/held_requests.h"
#include "game/net/network_request.h"

class GameNetworkManager;
class GameNetworkRequest;

// What the error popups and the UI manager ask of recovery; nothing else of it is theirs.
class RecoveryPrompts {
public:
    virtual ~RecoveryPrompts() = default;
    // Something waits for the player's answer to a no-connection or server-error popup.
    virtual bool AwaitsPlayer() const = 0;
    // The no-connection popup's button: a real check of the connection now, unless one is running.
    virtual void CheckConnection() = 0;
    virtual bool IsConnected() const = 0;
    // The check found the network: the parked retry once, then everything held, once each.
    virtual void ConnectionIsBack() = 0;
    // The server-error popup's button: what waited for it goes out again, once each; a refusal
    // goes out never.
    virtual void ServerErrorAnswered() = 0;

    // The live recovery (the network manager's), or none.
    static RecoveryPrompts* Current();
};

// Recovery of failed requests, the one place that decides what happens after a failure: the
// requests held (for a fresh token, for the player's answer, for the connection), re-authentication,
// the re-send rules (one automatic re-send after a server failure; never after a refusal; a call
// that is not idempotent only once its proof shows it did not take effect) and the connection check.
// The network manager owns it; the operations of the player manager and the network manager that
// name these steps call into it. Everything runs on the main thread.
class RequestRecovery final : public RecoveryPrompts {
public:
    using RequestPtr = std::shared_ptr<NetworkRequest>;

    explicit RequestRecovery(GameNetworkManager& network) : network_(network) {}
    RequestRecovery(const RequestRecovery&) = delete;
    RequestRecovery& operator=(const RequestRecovery&) = delete;

    static RequestRecovery* Current();

    // ---- sending
    // Whether the request may go out now. A call that needs a signed-in player is not sent without
    // one (no player id or no token), logged, and nothing of its error path runs. Before a call
    // that is not idempotent goes out, its proof notes the state it will be measured against.
    bool MaySend(NetworkRequest& request) const;

    // ---- failures (the default error callback of every request)
    void OnFailure(const RequestPtr& request);
    // A server failure: re-sent once after 3 s, then held for the server-error popup.
    void RetryRequest(RequestPtr request);

    // ---- re-authentication
    // Holds a call rejected for lack of authorisation; one authentication answers every held call.
    void Reauthenticate(RequestPtr request);
    // The player manager tells when it sends an authentication and when one is answered.
    void AuthenticationSent() { ++authenticationsUnanswered_; }
    void AuthenticationAnswered();
    bool AwaitsToken() const { return !awaitingToken_.Empty(); }
    // An ACTIVE answer: every call that waited for a token goes out again with it, in order. False
    // when none waited.
    bool ResendAfterAuthentication(const std::string& token);
    // An authentication that gave nothing to go on: the server-error popup starts the next one.
    void AuthenticationFailed(const std::string& why);

    // ---- held for the player
    // Until the player answers the server-error popup. A failed authentication is kept as
    // "authenticate again".
    void HoldForPlayer(RequestPtr request);
    // Until the connection is verified again.
    void HoldForConnection(RequestPtr request);
    const HeldRequests& AwaitingToken() const { return awaitingToken_; }
    const HeldRequests& AwaitingPlayer() const { return awaitingPlayer_; }
    const HeldRequests& AwaitingConnection() const { return awaitingConnection_; }

    // ---- the account
    // The device forgot its account: nothing held goes out, no answer of the old account is taken.
    void ForgetAccount();
    // Changes each time the device forgets its account; requests carry the value they were built under.
    uint64_t AccountEpoch() const { return accountEpoch_; }
    bool IsOfForgottenAccount(const NetworkRequest* request) const;

    // ---- RecoveryPrompts
    bool AwaitsPlayer() const override;
    void CheckConnection() override;
    bool IsConnected() const override;
    void ConnectionIsBack() override;
    void ServerErrorAnswered() override;

private:
    void Unauthorised(const RequestPtr& request, GameNetworkRequest* call);
    void Refused(const RequestPtr& request, GameNetworkRequest* call);
    void HoldUntilAnswered(HeldRequests& list, RequestPtr request);
    void ResendEverythingHeld();
    // Sends a held or failed request again; one whose answer may have been lost goes through its
    // proof first.
    void Resend(RequestPtr request, bool asLastRequest);
    void ResendChecked(RequestPtr request);
    engine::Coroutine ResendAfterPause(RequestPtr request);
    void StartAuthentication();

    GameNetworkManager& network_;
    // Rejected for lack of authorisation, waiting for the next authentication.
    HeldRequests awaitingToken_;
    // Failed again after their automatic re-send, or answered with nothing to go on.
    HeldRequests awaitingPlayer_;
    // Lost to the connection.
    HeldRequests awaitingConnection_;
    // Authentications sent (or waiting for their automatic re-send) and not answered yet.
    int authenticationsUnanswered_ = 0;
    // An authentication failed; the player's answer to the error popup starts a new one.
    bool authenticationAwaitingPlayer_ = false;
    // The server-error popup shows for a refusal alone: its button sends nothing.
    bool refusalShown_ = false;
    uint64_t accountEpoch_ = 0;
};
