#pragma once
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "game/core/singleton.h"
#include "game/net/game_network_request.h"
#include "game/net/request_recovery.h"

// The one place that builds and starts backend calls. Each call follows one pattern: guard, build the
// request, fill its body, attach the callbacks, remember it as the last request, start its exchange.
class GameNetworkManager : public Singleton<GameNetworkManager> {
public:
    using Callback = NetworkRequest::Callback;

    engine::Event<> OnConnectionStart;
    engine::Event<> OnConnectionEnd;
    std::shared_ptr<NetworkRequest> lastRequest;

    void MakeRequest(std::shared_ptr<NetworkRequest> request, bool showAnimation);
    // Re-send after re-authentication: the bearer header is replaced with the current token.
    void RetryRequest(std::shared_ptr<NetworkRequest> request, const std::string& jwtToken);
    // The last request again; one that was refused (a 4xx other than 401) is not sent again.
    void RetryLastRequest();
    virtual void ProcessRequest(std::shared_ptr<NetworkRequest> request, bool showAnimation);
    void OnRequestConnectionEnd(const std::shared_ptr<NetworkRequest>& request);

    std::string GetServerAddress() const { return ServerAddress(); }
    // The backend's base address (a setting), without a trailing slash.
    static std::string ServerAddress();
    bool IsPlayerLoggedIn() const;
    // The player id as it is now (empty without a player manager); paths read it when a transfer is built.
    static std::string CurrentPlayerId();

    // One operation per backend call, by family.
#include "game/net/calls/account_calls.inc"
#include "game/net/calls/roll_calls.inc"
#include "game/net/calls/ad_calls.inc"
#include "game/net/calls/store_calls.inc"
#include "game/net/calls/minigame_calls.inc"
#include "game/net/calls/competition_calls.inc"

    // The guards of the call catalogue.
    enum class Guard { None, Manager, Login };
    bool PassesGuard(Guard guard) const;
    // Steps 4 to 6 of the send pattern.
    void Send(const std::shared_ptr<GameNetworkRequest>& request, Callback onSuccess, Callback onError,
              bool showAnimation = true);

    // What happens after a failure: held requests, re-authentication, re-sends, the connection check.
    RequestRecovery& Recovery() {
        return recovery_;
    }

protected:
    void Awake() override { AwakePersistent(); }
    void OnDestroy() override;

private:
    RequestRecovery recovery_{*this};
};
