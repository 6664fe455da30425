#include "engine/net/curl_http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("libcurl initialisation failed");
    });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A key or value with a line break or NUL would let one header smuggle others in.
bool SafeHeader(const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    for (char c : key)
        if (c == ':' || c == '\r' || c == '\n' || c == '\0' || c == ' ' || c == '\t') return false;
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

bool IsBodyMethod(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
}

HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.transportError = std::move(error);
    return response;
}

}  // namespace

struct CurlHttpTransport::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        std::string method;
        std::string url;
        std::string body;
        std::string replyBody;
        std::map<std::string, std::string> replyHeaders;
        char errorText[CURL_ERROR_SIZE] = {};
        Promise<HttpResponse> promise;

        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            if (headerList) curl_slist_free_all(headerList);
        }
    };

    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Refused before reaching libcurl; still answered from Poll like every other completion.
    std::vector<std::pair<Promise<HttpResponse>, HttpResponse>> refused;
    std::string caFile;
    long connectTimeoutMs = 15000;
    long stallSeconds = 30;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->replyBody.append(data, size * count);
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        // A new status line starts a new answer (after a 1xx); only the final one's headers count.
        if (line.starts_with("HTTP/")) {
            transfer->replyHeaders.clear();
            return size * count;
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return size * count;
        auto name = Lower(Trim(line.substr(0, colon)));
        auto value = std::string(Trim(line.substr(colon + 1)));
        auto [it, inserted] = transfer->replyHeaders.try_emplace(name, value);
        if (!inserted) it->second += ", " + value;
        return size * count;
    }

    void Refuse(const HttpRequest& request, Promise<HttpResponse> promise, std::string error) {
        Log::Warning("HTTP " + request.method + " " + request.url + " refused: " + error);
        refused.emplace_back(std::move(promise), Failure(std::move(error)));
    }

    bool Configure(Transfer& t, const HttpRequest& request) {
        CURL* e = t.easy;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };

        set(CURLOPT_PRIVATE, static_cast<void*>(&t));
        set(CURLOPT_URL, t.url.c_str());
        set(CURLOPT_ERRORBUFFER, t.errorText);
        set(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) {
            set(CURLOPT_CAINFO, caFile.c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
        set(CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, stallSeconds);

        set(CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
        set(CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&t));

        bool hasContentType = false;
        for (auto& [key, value] : request.headers) {
            hasContentType = hasContentType || Lower(key) == "content-type";
            // libcurl reads "Key:" as "remove Key"; "Key;" is how an empty value is sent.
            auto line = value.empty() ? key + ";" : key + ": " + value;
            auto* grown = curl_slist_append(t.headerList, line.c_str());
            if (!grown) return false;
            t.headerList = grown;
        }
        std::vector<const char*> suppressed = {"Expect:"};
        // Without this libcurl labels every POST as a form.
        if (IsBodyMethod(t.method) && !hasContentType) suppressed.push_back("Content-Type:");
        for (auto* line : suppressed) {
            auto* grown = curl_slist_append(t.headerList, line);
            if (!grown) return false;
            t.headerList = grown;
        }
        set(CURLOPT_HTTPHEADER, t.headerList);

        if (t.method == "GET") {
            set(CURLOPT_HTTPGET, 1L);
        } else {
            // An empty body still goes out as Content-Length: 0, never as a chunked upload.
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            set(CURLOPT_POSTFIELDS, t.body.c_str());
            if (t.method != "POST") set(CURLOPT_CUSTOMREQUEST, t.method.c_str());
        }
        return ok;
    }

    HttpResponse Finish(Transfer& t, CURLcode result) {
        if (result != CURLE_OK) {
            std::string error = t.errorText[0] ? std::string(t.errorText) : curl_easy_strerror(result);
            Log::Warning("HTTP " + t.method + " " + t.url + " failed: " + error);
            return Failure(std::move(error));
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status == 0) return Failure("no HTTP answer");
        HttpResponse response;
        response.status = status;
        response.body = std::move(t.replyBody);
        response.headers = std::move(t.replyHeaders);
        return response;
    }
};

CurlHttpTransport::CurlHttpTransport() : impl_(std::make_unique<Impl>()) {
    GlobalInitOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) Log::Error("libcurl multi handle could not be created");
}

CurlHttpTransport::~CurlHttpTransport() {
    for (auto& [easy, transfer] : impl_->transfers) {
        if (impl_->multi) curl_multi_remove_handle(impl_->multi, easy);
    }
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

Future<HttpResponse> CurlHttpTransport::Send(HttpRequest request) {
    Promise<HttpResponse> promise;
    auto future = promise.GetFuture();

    if (request.method != "GET" && !IsBodyMethod(request.method)) {
        impl_->Refuse(request, std::move(promise), "unsupported HTTP method");
        return future;
    }
    for (auto& [key, value] : request.headers) {
        if (!SafeHeader(key, value)) {
            impl_->Refuse(request, std::move(promise), "invalid header " + (SafeHeader(key, "") ? key : "name"));
            return future;
        }
    }

    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->promise = promise;
    transfer->method = request.method;
    transfer->url = request.url;
    // A GET never carries a body, whatever the record holds.
    if (IsBodyMethod(request.method)) transfer->body = std::move(request.body);
    transfer->easy = curl_easy_init();
    if (!impl_->multi || !transfer->easy || !impl_->Configure(*transfer, request)) {
        impl_->Refuse(request, std::move(promise), "transfer could not be set up");
        return future;
    }
    if (curl_multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK) {
        impl_->Refuse(request, std::move(promise), "transfer could not be started");
        return future;
    }
    impl_->transfers.emplace(transfer->easy, std::move(transfer));
    return future;
}

void CurlHttpTransport::Poll() {
    auto ready = std::move(impl_->refused);
    impl_->refused.clear();

    if (impl_->multi && !impl_->transfers.empty()) {
        int running = 0;
        if (auto code = curl_multi_perform(impl_->multi, &running); code != CURLM_OK)
            Log::Error(std::string("libcurl multi perform failed: ") + curl_multi_strerror(code));
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto it = impl_->transfers.find(easy);
            if (it == impl_->transfers.end()) continue;
            auto transfer = std::move(it->second);
            impl_->transfers.erase(it);
            curl_multi_remove_handle(impl_->multi, easy);
            ready.emplace_back(transfer->promise, impl_->Finish(*transfer, result));
        }
    }

    // Callbacks run last: they may send again, which must not disturb the loop above.
    for (auto& [promise, response] : ready) promise.Resolve(std::move(response));
}

void CurlHttpTransport::CancelAll() {
    auto ready = std::move(impl_->refused);
    impl_->refused.clear();
    for (auto& [easy, transfer] : impl_->transfers) {
        if (impl_->multi) curl_multi_remove_handle(impl_->multi, easy);
        ready.emplace_back(transfer->promise, Failure("cancelled"));
    }
    impl_->transfers.clear();
    for (auto& [promise, response] : ready) promise.Resolve(std::move(response));
}

size_t CurlHttpTransport::InFlight() const { return impl_->transfers.size() + impl_->refused.size(); }

void CurlHttpTransport::SetCaFile(std::string path) { impl_->caFile = std::move(path); }

void CurlHttpTransport::SetConnectTimeout(std::chrono::milliseconds timeout) {
    impl_->connectTimeoutMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, timeout.count()));
}

void CurlHttpTransport::SetStallTimeout(std::chrono::seconds timeout) {
    impl_->stallSeconds = static_cast<long>(std::max<std::chrono::seconds::rep>(1, timeout.count()));
}

}  // namespace engine
