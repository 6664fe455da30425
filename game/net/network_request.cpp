/*
 * Runs one HTTP exchange at a time for a request and judges its answer. Process sends a transfer
 * built from the stored headers and body, takes in the answer, and lets Conclude run the success
 * or error callbacks; CompleteWith joins at the same point with an answer supplied by its caller.
 * The reply can be read only between ReceiveResponse and ReleaseResponse, while the status and
 * failure count outlast it. The request must be owned by a shared_ptr, since both paths call
 * shared_from_this.
 */
#include "game/net/network_request.h"

#include "engine/data/record.h"
#include "game/core/debug_logs.h"
#include "game/net/game_network_manager.h"

std::string NetworkRequest::GetMethodString(RequestMethod method) {
    switch (method) {
        case RequestMethod::Get: return "GET";
        case RequestMethod::Post: return "POST";
        case RequestMethod::Put: return "PUT";
        case RequestMethod::Patch: return "PATCH";
    }
    return {};
}

void NetworkRequest::AddHeader(const std::string& key, const std::string& value) { headers.emplace_back(key, value); }

void NetworkRequest::UpdateHeader(const std::string& key, const std::string& value) {
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop has to stop here.
            headers.erase(it);
            break;
        }
    headers.emplace_back(key, value);
}

void NetworkRequest::SetRequestPayload(std::shared_ptr<const GameNetworkRequestHelper>) { requestPayload.clear(); }

void NetworkRequest::SetCallbacks(Callback onSuccess, Callback onError) {
    // Empty callbacks are left out because calling an empty std::function throws.
    if (onSuccess) onSuccess_.push_back(std::move(onSuccess));
    if (onError) onError_.push_back(std::move(onError));
}

bool NetworkRequest::IsError() const { return IsWebRequestError(); }

bool NetworkRequest::IsWebRequestError() const {
    auto* response = Response();
    // Only exactly 200 passes: 201 or 204 counts as an error too.
    return !response || response->status != 200;
}

const std::string& NetworkRequest::GetResponsePayload() const {
    // Static, so that the returned reference stays valid when there is no answer.
    static const std::string none;
    auto* response = Response();
    return response ? response->body : none;
}
const std::string& NetworkRequest::GetResponseError() const { return GetResponsePayload(); }
int64_t NetworkRequest::GetResponseCode() const {
    auto* response = Response();
    return response ? response->status : 0;
}

std::map<std::string, std::string> NetworkRequest::GetResponseHeaders() const {
    auto* response = Response();
    return response ? response->headers : std::map<std::string, std::string>{};
}

std::string NetworkRequest::GetResponseHeader(const std::string& key) const {
    auto* response = Response();
    return response ? response->Header(key).value_or(std::string()) : std::string();
}

void NetworkRequest::ReceiveResponse(engine::Future<engine::HttpResponse> answer) {
    webRequest_ = std::move(answer);
    // The parsed reply belongs to the previous answer; kept, it would make the success rule judge
    // the new answer by old text.
    parsedReply_.reset();
    replyParsed_ = false;
}

void NetworkRequest::ReceiveResponse(engine::HttpResponse answer) {
    engine::Promise<engine::HttpResponse> arrived;
    // Resolved at once, so Response() finds this answer just as it finds one that came from a
    // transfer.
    arrived.Resolve(std::move(answer));
    ReceiveResponse(arrived.GetFuture());
}

void NetworkRequest::ReleaseResponse() { ReceiveResponse(engine::Future<engine::HttpResponse>()); }

const nlohmann::json* NetworkRequest::ParsedReply() const {
    if (!replyParsed_) {
        // Set before parsing, so a reply that cannot be read is neither parsed nor warned about a
        // second time.
        replyParsed_ = true;
        const auto& text = GetResponsePayload();
        if (!text.empty()) parsedReply_ = engine::detail::ParseObject("reply", text);
    }
    return parsedReply_ ? &*parsedReply_ : nullptr;
}

engine::HttpRequest NetworkRequest::CreateWebRequest() const {
    engine::HttpRequest transfer;
    transfer.url = GetUrl();
    transfer.headers = headers;
    auto method = GetMethod();
    transfer.method = GetMethodString(method);
    transfer.logsAddress = true;
    bool carriesBody = method == RequestMethod::Post || method == RequestMethod::Put || method == RequestMethod::Patch;
    // A Get drops its payload, and an empty payload leaves the transfer's body unset.
    if (carriesBody && !requestPayload.empty()) transfer.body = requestPayload;
    // Header values and bodies carry tokens, e-mail addresses and receipts: only keys are logged.
    DebugLogs::Log("--------------------------------");
    DebugLogs::Log(transfer.url);
    for (auto& [key, value] : headers) DebugLogs::Log(key);
    DebugLogs::Log(transfer.method);
    DebugLogs::Log("--------------------------------");
    return transfer;
}

engine::Coroutine NetworkRequest::Process() {
    auto self = shared_from_this();  // the request lives at least as long as its exchange
    // The transfer stays in a local variable until it is done, so a re-send started by a callback
    // is not lost when the earlier exchange releases its answer.
    auto transfer = engine::HttpTransport::Current()->Send(CreateWebRequest());
    co_await transfer;
    ReceiveResponse(transfer);
    // Raised before the callbacks, which may start the next request and with it a new start event.
    if (auto* manager = GameNetworkManager::Instance()) manager->OnRequestConnectionEnd(self);
    Conclude();
    ReleaseResponse();
}

void NetworkRequest::CompleteWith(engine::HttpResponse answer) {
    auto self = shared_from_this();
    ReceiveResponse(std::move(answer));
    Conclude();
    ReleaseResponse();
}

void NetworkRequest::Conclude() {
    auto self = shared_from_this();
    // An answer must be held by now; both callers receive one just before.
    const engine::HttpResponse& answer = *Response();
    // Stored before the callbacks run, because RetryLastRequest decides by it; it is 0 when no
    // answer arrived.
    lastStatus_ = answer.status;
    bool failed;
    if (!answer.Answered()) {
        DebugLogs::LogError("Request transport failure: " + answer.transportError + " status " +
                            std::to_string(answer.status));
        failed = true;
    } else {
        DebugLogs::Log("Request answered with status " + std::to_string(answer.status));
        failed = IsError();
    }
    if (failed) {
        // Counts lost answers as well, unlike ServerFailures in the derived class.
        ++consecutiveFails_;
        // The loop runs over a copy, so a callback that attaches further callbacks cannot
        // invalidate it.
        auto callbacks = onError_;
        for (auto& cb : callbacks) cb(self);
    } else {
        consecutiveFails_ = 0;
        // Comes before the success callbacks, so they already see the failure state cleared.
        OnExchangeSucceeded();
        auto callbacks = onSuccess_;
        for (auto& cb : callbacks) cb(self);
    }
}
