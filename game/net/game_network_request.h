#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/json_text.h"
#include "engine/data/record.h"
#include "game/net/network_request.h"

// Base of every call's body record (`RequestHelper` inside the call's class).
struct GameNetworkRequestHelper {
    virtual ~GameNetworkRequestHelper() = default;
    // The body as compact JSON with unset members left out.
    virtual std::string ToBodyJson() const { return "{}"; }
    ENGINE_RECORD(GameNetworkRequestHelper)
};

// Declares a body record's serialisation; put it after ENGINE_RECORD_DERIVED in a RequestHelper.
#define GAME_REQUEST_BODY() \
    std::string ToBodyJson() const override { return engine::WriteBody(*this); }

// The body of the calls that send only the player id.
struct PlayerIdRequestHelper : GameNetworkRequestHelper {
    std::optional<std::string> uid;
    ENGINE_RECORD_DERIVED(PlayerIdRequestHelper, GameNetworkRequestHelper, uid)
    GAME_REQUEST_BODY()
};

// Base of almost every call's reply record (`ResponseHelper` inside the call's class).
struct GameNetworkResponseHelper {
    int32_t code = 0;
    ENGINE_RECORD(GameNetworkResponseHelper, code)
};

// The backend half of a request: server address and API version, the JSON content type, the bearer
// token, the reply-code rule and the hook into the game's error path.
class GameNetworkRequest : public NetworkRequest {
public:
    using GameNetworkRequestHelper = ::GameNetworkRequestHelper;
    using GameNetworkResponseHelper = ::GameNetworkResponseHelper;

    std::shared_ptr<const GameNetworkRequestHelper> requestHelper;
    Callback onErrorSpecific;

    void SetRequestPayload(std::shared_ptr<const GameNetworkRequestHelper> payload) override;
    void SetCallbacks(Callback onSuccess, Callback onError) override;
    bool IsError() const override;
    void AddDefaultHeaders() override;
    std::string GetUrl() const override;

    virtual int32_t GameNetworkRequestSuccessStatusCode() const { return 200; }
    virtual bool retryRequestOnError() const { return true; }
    virtual std::string GetApiVersion() const { return "v1"; }

    // Registration and authentication go without the bearer token.
    virtual bool UsesBearerToken() const { return true; }
    // Set when the request is re-sent after a re-authentication, whatever token that gave: another
    // 401 then is not answered by authenticating again.
    bool resentWithFreshToken = false;
    // The signed-in account the request was built for (PlayerManager::AccountEpoch); a request of an
    // account the device has since forgotten is never sent again.
    uint64_t accountEpoch = 0;

    // Set on a call that is not idempotent (it orders, claims or pays without an id the server
    // dedupes). Once an exchange of it has ended in a way the server may have acted on (anything but
    // a 401), the request layer does not send it again blindly: it runs this check, which reads the
    // state the call changes and calls `resend` only when the change is not there; otherwise the check
    // takes the state it found and the request ends there.
    using ResendCheck = std::function<void(std::function<void()> resend)>;
    ResendCheck checkBeforeResend;
    bool NeedsCheckBeforeResend() const { return checkBeforeResend && Exchanges() > 0 && LastStatus() != 401; }

    // A cached text as a body member: empty means not known yet, and such a member is left out.
    static std::optional<std::string> TextOrNone(const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }

    // The reply read into a record; none for an empty or unreadable reply. Reads the text parsed
    // once for the success rule.
    template <class R>
    std::optional<R> ReadResponse(const engine::ReadOptions& options = {}) const {
        const auto* reply = ParsedReply();
        if (!reply) return std::nullopt;
        R record{};
        if (!engine::ReadInto(record, *reply, options)) return std::nullopt;
        return record;
    }

    // The error callback of every request: re-authentication, an automatic re-send, the connection
    // error or the caller's own error callback.
    static void OnErrorDefault(const std::shared_ptr<NetworkRequest>& request);

protected:
    // Whether a reply code counts as success; calls with a rule of their own override it.
    virtual bool IsSuccessCode(int32_t code) const { return code == GameNetworkRequestSuccessStatusCode(); }
    // Headers a call adds after the standard ones.
    virtual void AddCallHeaders() {}
    void OnExchangeSucceeded() override { resentWithFreshToken = false; }
};
