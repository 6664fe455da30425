#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/net/http_transport.h"

#include <nlohmann/json.hpp>

struct GameNetworkRequestHelper;

// One backend call: its headers and body, the transfer, the failure count and the callbacks. Shared by
// whoever still refers to it (the running exchange, the last-request slot, the parked re-sends).
class NetworkRequest : public std::enable_shared_from_this<NetworkRequest> {
public:
    enum class RequestMethod { Get, Post, Put, Patch };
    using Callback = std::function<void(const std::shared_ptr<NetworkRequest>&)>;

    virtual ~NetworkRequest() = default;

    // Builds a request; the headers are fixed here, by the concrete call, reading the token now.
    template <class R, class... Args>
    static std::shared_ptr<R> Create(Args&&... args) {
        auto request = std::make_shared<R>(std::forward<Args>(args)...);
        request->AddDefaultHeaders();
        return request;
    }

    static std::string GetMethodString(RequestMethod method);

    std::vector<std::pair<std::string, std::string>> headers;
    std::string requestPayload;
    int32_t ConsecutiveFails() const { return consecutiveFails_; }

    void AddHeader(const std::string& key, const std::string& value);
    // Drops the first header of that key (exact match) and appends the new pair at the end.
    void UpdateHeader(const std::string& key, const std::string& value);

    virtual void SetRequestPayload(std::shared_ptr<const GameNetworkRequestHelper> payload);
    virtual void SetCallbacks(Callback onSuccess, Callback onError);
    // One exchange, as a cooperative task of whoever starts it.
    virtual engine::Coroutine Process();
    // The success rule: true means failure.
    virtual bool IsError() const;
    bool IsWebRequestError() const;
    // The reply text of the current exchange, read in place (empty when there is none).
    virtual const std::string& GetResponsePayload() const;
    virtual const std::string& GetResponseError() const;
    int64_t GetResponseCode() const;
    virtual std::map<std::string, std::string> GetResponseHeaders() const;
    virtual std::string GetResponseHeader(const std::string& key) const;
    std::string GetRequestPayload() const { return requestPayload; }
    virtual void AddDefaultHeaders() {}
    virtual std::string GetUrl() const { return {}; }
    virtual RequestMethod GetMethod() const { return RequestMethod::Get; }

    // The HTTP transfer as it is sent now: a re-send gets a fresh one from the same headers and body.
    engine::HttpRequest CreateWebRequest() const;
    // Takes the transfer's answer where the transport left it, without copying the reply; the success
    // rule and the reply readers read it until it is released.
    void ReceiveResponse(engine::Future<engine::HttpResponse> answer);
    void ReceiveResponse(engine::HttpResponse answer);
    void ReleaseResponse();
    // Ends an exchange with an answer that no transfer of this request brought (the state the server
    // was found in after a lost answer): judged by the success rule and handed to the callbacks as
    // any answer is.
    void CompleteWith(engine::HttpResponse answer);
    // The HTTP status of the last exchange that ended (0: none, or no answer arrived); kept after the
    // reply is released, so a refusal is known when a re-send is asked for later.
    int64_t LastStatus() const { return lastStatus_; }
    // The reply text read as a JSON object, once per exchange, for the success rule and the reply
    // record alike; none for an empty reply or one that is not a JSON object (warned once).
    const nlohmann::json* ParsedReply() const;

protected:
    virtual void OnExchangeSucceeded() {}
    // Judges the answer now held and runs the success or the error callbacks.
    void Conclude();

    std::vector<Callback> onSuccess_;
    std::vector<Callback> onError_;
    const engine::HttpResponse* Response() const { return webRequest_.IsDone() ? &webRequest_.Get() : nullptr; }

    engine::Future<engine::HttpResponse> webRequest_;
    mutable std::optional<nlohmann::json> parsedReply_;
    mutable bool replyParsed_ = false;
    int32_t consecutiveFails_ = 0;
    int64_t lastStatus_ = 0;
};
