#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/data/json_text.h"
#include "engine/data/record.h"
#include "game/net/effect_proof.h"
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
    // The signed-in account the request was built for (RequestRecovery::AccountEpoch); a request of
    // an account the device has since forgotten is never sent again.
    uint64_t accountEpoch = 0;

    // Failures in a row that the server answered, whatever the answer (a lost answer is none): the
    // automatic re-send and the server error go by this count.
    int32_t ServerFailures() const { return serverFailures_; }
    void CountServerFailure() { ++serverFailures_; }
    // A call that fails again after its automatic re-send hands the failure to its own error
    // callback instead of the server-error popup (its caller goes on without the answer).
    virtual bool HandsRepeatedFailureToCaller() const { return false; }

    // A call that is not idempotent names the state read that shows whether it took effect; none
    // for every call that can simply be sent again.
    EffectProof* Proof();
    // The call's answer was lost after it may have reached the server: it is sent again only once
    // its proof shows the change is not there.
    bool answerMayBeLost = false;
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

    // The error callback of every request: recovery decides between re-authentication, an automatic
    // re-send, the connection error, the server error and the caller's own error callback.
    static void OnErrorDefault(const std::shared_ptr<NetworkRequest>& request);
    // An answer that a re-send cannot change: a 4xx other than 401.
    static bool IsRefusal(int64_t status) { return status >= 400 && status < 500 && status != 401; }

protected:
    // Whether a reply code counts as success; calls with a rule of their own override it.
    virtual bool IsSuccessCode(int32_t code) const { return code == GameNetworkRequestSuccessStatusCode(); }
    // Headers a call adds after the standard ones.
    virtual void AddCallHeaders() {}
    virtual std::unique_ptr<EffectProof> MakeEffectProof() const { return nullptr; }
    void OnExchangeSucceeded() override;

private:
    int32_t serverFailures_ = 0;
    std::unique_ptr<EffectProof> proof_;
    bool proofMade_ = false;
};
