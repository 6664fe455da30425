/*
 * Runs HTTP exchanges on a worker thread while the main thread starts them and receives their
 * results. Send checks and configures a transfer, queues it in incoming and wakes the worker; Run
 * hands it to libcurl's multi handle and, once it ends, leaves a completion in finished. Poll
 * moves those into waiting and resolves the ones that are due, in the order of their sends. A
 * refused request skips the worker and goes straight into waiting, so its failure also arrives
 * through Poll or CancelAll. The mutex guards incoming, finished, stopping and the two cancel
 * counters.
 */
#include "engine/net/curl_http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/net/http_url.h"

namespace engine {
namespace {

// Has to run before the first libcurl handle is made. call_once keeps it to one initialisation
// when several transports are constructed; a failure is logged and the constructor carries on.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("libcurl initialisation failed");
    });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, so bytes from 0x80 up have to pass through
    // unsigned char where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // libcurl hands over header lines with their line end, so the tail also loses CR and LF: "
    // text/plain\r\n" becomes "text/plain".
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A key or value with a line break or NUL would let one header smuggle others in.
bool SafeHeader(const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    // A colon or blank in the key would shift the border between name and value; a value may
    // contain both.
    for (char c : key)
        if (c == ':' || c == '\r' || c == '\n' || c == '\0' || c == ' ' || c == '\t') return false;
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

// Send accepts these methods and GET; Configure gives these a fresh connection and drops libcurl's
// default content type for them. A method added here also goes through the POST branch of
// Configure.
bool IsBodyMethod(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
}

HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.transportError = std::move(error);
    return response;
}

// The method, and the address only where the request allows it: host and path, never the query.
std::string LogName(const HttpRequest& request) {
    if (!request.logsAddress) return request.method + " (address withheld)";
    // Text that does not parse is not logged at all, because its query could not be told apart
    // from the rest.
    auto url = HttpUrl::Parse(request.url);
    return request.method + " " + (url ? url->ForLog() : std::string("(not a URL)"));
}

}  // namespace

struct CurlHttpTransport::Impl {
    // One exchange. Built and configured on the main thread, then owned by the worker until it ends.
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        std::string method;
        std::string url;
        std::string logName;  // what log lines call the exchange
        std::string body;
        std::string replyBody;
        std::map<std::string, std::string> replyHeaders;
        // libcurl keeps the addresses of this buffer, of body and of the Transfer itself. A
        // Transfer must therefore stay where it was built, which is why it is passed around by
        // unique_ptr.
        char errorText[CURL_ERROR_SIZE] = {};
        size_t maxBytes = DefaultMaxResponseBytes;
        bool tooLarge = false;
        // Counted by OnBeforeSend; Finish reads a value above 1 as a refused re-send.
        int sends = 0;
        Promise<HttpResponse> promise;
        uint64_t order = 0;
        uint64_t sentPoll = 0;
        uint64_t sentFrame = 0;

        // The handle still refers to the header list, so it goes first. It must already be out of
        // the multi handle by then.
        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            if (headerList) curl_slist_free_all(headerList);
        }
    };

    // A finished exchange waiting for the main thread. Log lines travel with it: sinks are not
    // made for other threads.
    struct Completion {
        Promise<HttpResponse> promise;
        HttpResponse response;
        std::string warning;
        std::string logName;
        uint64_t order = 0;  // the send's place among all sends
        uint64_t sentPoll = 0;
        uint64_t sentFrame = 0;
    };

    // The worker drives this handle; while it runs, the main thread only calls curl_multi_wakeup
    // on it, which libcurl allows from another thread.
    CURLM* multi = nullptr;
    std::thread worker;

    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable cancelled;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<Completion> finished;
    bool stopping = false;
    // CancelAll draws a ticket by raising cancelRequested; the worker sets cancelDone to the
    // highest ticket it has served. The two differ exactly while a cancel is outstanding.
    uint64_t cancelRequested = 0;
    uint64_t cancelDone = 0;

    // The worker's own.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;

    // The main thread's own.
    std::vector<Completion> waiting;
    // Raised by Send before its checks, so refused requests count too, and lowered by Deliver.
    size_t undelivered = 0;
    uint64_t sends = 0;
    uint64_t polls = 0;
    std::string caFile;
    long connectTimeoutMs = 15000;
    long stallSeconds = 30;
    long lowSpeedBytesPerSecond = 1024;
    long deadlineMs = 90000;

    // replyBody never grows beyond maxBytes, so the subtraction cannot wrap. With a limit of 10
    // and 8 bytes held, a chunk of 3 exceeds the remaining 2: returning 0 instead of 3 makes
    // libcurl fail the transfer, and tooLarge tells Finish why.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // Stop as soon as the limit is passed, not after buffering the whole answer.
        if (bytes > transfer->maxBytes - transfer->replyBody.size()) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->replyBody.append(data, bytes);
        return bytes;
    }

    // Returns the full size even for lines it ignores, since a smaller number would abort the
    // transfer. Names are stored in lower case, so lookups must use lower case.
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
        // Repeated headers are joined in order of arrival: "Vary: a" and "Vary: b" end up as "a,
        // b" under "vary".
        if (!inserted) it->second += ", " + value;
        return size * count;
    }

    // Called before each time the request is written to a connection; libcurl's own re-send after
    // a dead reused connection would be the second.
    static int OnBeforeSend(void* user, char*, char*, int, int) {
        auto* transfer = static_cast<Transfer*>(user);
        return ++transfer->sends > 1 ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
    }

    // Queues the failure instead of resolving it here, so no callback runs inside Send. The
    // warning is built before error is moved into the response.
    void Refuse(const HttpRequest& request, Promise<HttpResponse> promise, std::string error) {
        Completion refusal;
        refusal.promise = std::move(promise);
        refusal.warning = "HTTP " + LogName(request) + " refused: " + error;
        refusal.response = Failure(std::move(error));
        refusal.logName = LogName(request);
        refusal.order = ++sends;
        refusal.sentPoll = polls;
        refusal.sentFrame = Time::FrameCount();
        waiting.push_back(std::move(refusal));
    }

    // Runs on the main thread before the worker can see the transfer, so it needs no lock. False
    // means the transfer must not be started; whatever was allocated stays with t and is freed
    // with it.
    bool Configure(Transfer& t, const HttpRequest& request) {
        CURL* e = t.easy;
        bool ok = true;
        // After the first failure the remaining options are skipped and ok stays false. Option
        // values must have the exact type libcurl reads, hence the L suffixes and casts at the
        // calls.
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
        // Clearing the directory as well keeps certificates from a built-in CA path from being
        // accepted next to the given file.
        if (!caFile.empty()) {
            set(CURLOPT_CAINFO, caFile.c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
        set(CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
        // A trickle ends like a stall, and no exchange outlives its deadline.
        set(CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytesPerSecond);
        set(CURLOPT_LOW_SPEED_TIME, stallSeconds);
        set(CURLOPT_TIMEOUT_MS, deadlineMs);

        set(CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
        set(CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
        // An announced length over the limit fails before any of the body is read.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
        set(CURLOPT_PREREQFUNCTION, &Impl::OnBeforeSend);
        set(CURLOPT_PREREQDATA, static_cast<void*>(&t));
        // A request with a body never rides a connection that may have died while idle.
        if (IsBodyMethod(t.method)) set(CURLOPT_FRESH_CONNECT, 1L);

        bool hasContentType = false;
        // Names are compared in lower case because the caller may write "Content-type" or
        // "CONTENT-TYPE".
        for (auto& [key, value] : request.headers) {
            hasContentType = hasContentType || Lower(key) == "content-type";
            // libcurl reads "Key:" as "remove Key"; "Key;" is how an empty value is sent.
            auto line = value.empty() ? key + ";" : key + ": " + value;
            auto* grown = curl_slist_append(t.headerList, line.c_str());
            // On failure curl_slist_append returns null and leaves the old list intact, so
            // headerList is overwritten only on success and the destructor can still free it.
            if (!grown) return false;
            t.headerList = grown;
        }
        // These lines use the "Key:" form on purpose, to remove headers libcurl would add itself.
        // A POST without a content type of its own ends up with both "Expect:" and "Content-Type:"
        // removed.
        std::vector<const char*> suppressed = {"Expect:"};
        // Without this libcurl labels every POST as a form.
        if (IsBodyMethod(t.method) && !hasContentType) suppressed.push_back("Content-Type:");
        for (auto* line : suppressed) {
            auto* grown = curl_slist_append(t.headerList, line);
            if (!grown) return false;
            t.headerList = grown;
        }
        set(CURLOPT_HTTPHEADER, t.headerList);

        // POSTFIELDS is not copied by libcurl, so it points into t.body, which lives as long as
        // the transfer. The size is given explicitly, so a body containing NUL bytes goes out
        // whole.
        if (t.method == "GET") {
            set(CURLOPT_HTTPGET, 1L);
        } else {
            // An empty body still goes out as Content-Length: 0, never as a chunked upload.
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            set(CURLOPT_POSTFIELDS, t.body.c_str());
            // Changes only the verb: PUT and PATCH keep the body handling of POST.
            if (t.method != "POST") set(CURLOPT_CUSTOMREQUEST, t.method.c_str());
        }
        return ok;
    }

    // Worker side: the transfer's outcome, ready for the main thread.
    static Completion Finish(Transfer& t, CURLcode result) {
        Completion done;
        done.promise = std::move(t.promise);
        done.logName = t.logName;
        done.order = t.order;
        done.sentPoll = t.sentPoll;
        done.sentFrame = t.sentFrame;
        if (result != CURLE_OK) {
            std::string error;
            // The order of these tests matters. An abort from OnBody or OnBeforeSend reaches this
            // point as a general libcurl error, so the flags set by the callbacks are asked first
            // to name the real cause.
            if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                error = "answer larger than " + std::to_string(t.maxBytes) + " bytes";
            else if (t.sends > 1)
                error = "connection dropped after the request was sent";
            else
                error = t.errorText[0] ? std::string(t.errorText) : curl_easy_strerror(result);
            done.warning = "HTTP " + t.logName + " failed: " + error;
            done.response = Failure(std::move(error));
            return done;
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status == 0) {
            done.response = Failure("no HTTP answer");
            return done;
        }
        done.response.status = status;
        done.response.body = std::move(t.replyBody);
        done.response.headers = std::move(t.replyHeaders);
        return done;
    }

    // Each round takes new transfers, serves a cancel, lets libcurl work, publishes the results
    // and sleeps. The mutex is held only to exchange lists and flags, so Send does not wait for
    // network work.
    void Run() {
        std::vector<std::unique_ptr<Transfer>> added;
        std::vector<Completion> done;
        for (;;) {
            bool cancel = false;
            uint64_t cancelSeen = 0;
            {
                std::lock_guard lock(mutex);
                // Transfers still in active stay there; the destructor releases them after the
                // join.
                if (stopping) return;
                added.swap(incoming);
                // Read under the same lock that takes incoming, so everything queued before the
                // cancel is in added or active when it is served.
                cancel = cancelRequested != cancelDone;
                cancelSeen = cancelRequested;
            }
            for (auto& transfer : added) {
                CURL* easy = transfer->easy;
                if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
                    // The transfer never entered the multi handle. It stays in added and is freed
                    // by the clear below.
                    done.push_back(Finish(*transfer, CURLE_FAILED_INIT));
                    continue;
                }
                active.emplace(easy, std::move(transfer));
            }
            added.clear();
            if (cancel) {
                for (auto& [easy, transfer] : active) {
                    // The handle has to leave the multi handle before active.clear() destroys its
                    // transfer. No warning is set, so a cancel logs nothing.
                    curl_multi_remove_handle(multi, easy);
                    Completion stopped;
                    stopped.promise = std::move(transfer->promise);
                    stopped.response = Failure("cancelled");
                    done.push_back(std::move(stopped));
                }
                active.clear();
            }

            if (!active.empty()) {
                int running = 0;
                curl_multi_perform(multi, &running);
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                    if (message->msg != CURLMSG_DONE) continue;
                    // Handle and result are copied out first, because the message does not survive
                    // curl_multi_remove_handle.
                    CURL* easy = message->easy_handle;
                    CURLcode result = message->data.result;
                    auto it = active.find(easy);
                    if (it == active.end()) continue;
                    auto transfer = std::move(it->second);
                    active.erase(it);
                    curl_multi_remove_handle(multi, easy);
                    done.push_back(Finish(*transfer, result));
                }
            }
            // Results and cancelDone are published under one lock, so when CancelAll wakes, the
            // cancelled completions are already in finished.
            if (!done.empty() || cancel) {
                std::lock_guard lock(mutex);
                for (auto& completion : done) finished.push_back(std::move(completion));
                if (cancel) cancelDone = cancelSeen;
            }
            done.clear();
            if (cancel) cancelled.notify_all();
            // Sleeps until a socket is ready, a timer of libcurl's is due, or Send wakes it.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Only moves completions. Callbacks run later without the mutex, since one that calls Send
    // would otherwise lock it a second time and hang.
    void Collect() {
        std::lock_guard lock(mutex);
        for (auto& completion : finished) waiting.push_back(std::move(completion));
        finished.clear();
    }

    // Resolves completions on the main thread; log lines first, then callbacks, which may send.
    void Deliver(std::vector<Completion>& ready) {
        for (auto& completion : ready)
            if (!completion.warning.empty()) Log::Warning(completion.warning);
        // Lowered before any callback runs, so a callback reading InFlight no longer counts its
        // own batch, and sends it makes are added on top.
        undelivered -= std::min(undelivered, ready.size());
        for (auto& completion : ready) {
            if (Trace::On())
                Trace::Line("answer " + completion.logName + " sent on " + std::to_string(completion.sentFrame) + ": " +
                            std::to_string(completion.response.status));
            completion.promise.Resolve(std::move(completion.response));
        }
    }
};

// The worker starts last because Run uses multi at once. If either step fails there is no joinable
// worker, and Send refuses every request.
CurlHttpTransport::CurlHttpTransport() : impl_(std::make_unique<Impl>()) {
    GlobalInitOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) {
        Log::Error("libcurl multi handle could not be created");
        return;
    }
    try {
        impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
    } catch (const std::system_error&) {
        Log::Error("the HTTP transport thread could not be started");
    }
}

// The order is fixed: stop and join the worker, take the remaining handles out of multi, destroy
// the transfers, then free multi. Before the join, active still belongs to the worker.
CurlHttpTransport::~CurlHttpTransport() {
    if (impl_->worker.joinable()) {
        {
            std::lock_guard lock(impl_->mutex);
            impl_->stopping = true;
        }
        // A wakeup is remembered if the worker is not yet in curl_multi_poll, so the stop is
        // noticed even when it falls between the check and the sleep.
        curl_multi_wakeup(impl_->multi);
        impl_->worker.join();
    }
    for (auto& [easy, transfer] : impl_->active) curl_multi_remove_handle(impl_->multi, easy);
    impl_->active.clear();
    impl_->incoming.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

Future<HttpResponse> CurlHttpTransport::Send(HttpRequest request) {
    Promise<HttpResponse> promise;
    auto future = promise.GetFuture();
    ++impl_->undelivered;

    // The comparison is exact, so "get" in lower case is refused.
    if (request.method != "GET" && !IsBodyMethod(request.method)) {
        impl_->Refuse(request, std::move(promise), "unsupported HTTP method");
        return future;
    }
    for (auto& [key, value] : request.headers) {
        if (!SafeHeader(key, value)) {
            // The key is repeated only if it is valid itself. A bad value under "X-Id" gives
            // "invalid header X-Id"; a key with a line break gives "invalid header name", which
            // keeps the break out of the log.
            impl_->Refuse(request, std::move(promise), "invalid header " + (SafeHeader(key, "") ? key : "name"));
            return future;
        }
    }

    auto transfer = std::make_unique<Impl::Transfer>();
    // Copied, not moved, so promise can still be handed to Refuse if the setup below fails.
    transfer->promise = promise;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->logName = LogName(request);
    transfer->order = ++impl_->sends;
    transfer->sentPoll = impl_->polls;
    transfer->sentFrame = Time::FrameCount();
    // The request's own limit wins over the setting; with 0 in the request and 4096 in the
    // setting, 4096 applies. A setting of 0 or less leaves the default.
    if (request.maxResponseBytes > 0) {
        transfer->maxBytes = request.maxResponseBytes;
    } else if (auto limit = Settings::GetInt("maxReplyBytes", 0); limit > 0) {
        transfer->maxBytes = static_cast<size_t>(limit);
    }
    // A GET never carries a body, whatever the record holds.
    if (IsBodyMethod(request.method)) transfer->body = std::move(request.body);
    transfer->easy = curl_easy_init();
    // Configure comes last because it needs a valid easy handle. Refuse draws a new order number
    // here, which leaves a harmless gap, as the numbers are only compared.
    if (!impl_->multi || !impl_->worker.joinable() || !transfer->easy || !impl_->Configure(*transfer, request)) {
        impl_->Refuse(request, std::move(promise), "transfer could not be set up");
        return future;
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(impl_->multi);
    return future;
}

void CurlHttpTransport::Poll() {
    ++impl_->polls;
    impl_->Collect();
    if (impl_->waiting.empty()) return;  // the idle frame allocates nothing
    // Never on the frame of the send, even for a send made before this frame's Poll. Polled with no
    // frames running (no app, or a test polling by hand), a later Poll is enough.
    auto frame = Time::FrameCount();
    // A send made in frame 10 after poll 4 is not due at poll 5 if that still runs in frame 10. It
    // is due at poll 5 in frame 11, or at poll 6 even if the counter still reads 10.
    auto due = [&](const Impl::Completion& c) {
        return c.sentPoll < impl_->polls && (frame == 0 || frame != c.sentFrame || impl_->polls - c.sentPoll >= 2);
    };
    // Due completions leave waiting before any callback runs, because a callback's refused send
    // appends to waiting.
    std::vector<Impl::Completion> ready;
    for (auto it = impl_->waiting.begin(); it != impl_->waiting.end();) {
        if (due(*it)) {
            ready.push_back(std::move(*it));
            it = impl_->waiting.erase(it);
        } else {
            ++it;
        }
    }
    // Answers that are due together resolve in the order of their sends, not in the order the
    // network happened to finish them: what their callbacks do (and draw) then follows the game alone.
    auto bySend = [](const Impl::Completion& a, const Impl::Completion& b) { return a.order < b.order; };
    if (Trace::On() && !std::is_sorted(ready.begin(), ready.end(), bySend))
        Trace::Line("answers finished out of send order");
    // Sorts within this Poll only: orders 7 and 5 due together resolve as 5, 7, but an answer does
    // not wait for an earlier send that is still running.
    std::stable_sort(ready.begin(), ready.end(), bySend);
    impl_->Deliver(ready);
}

// Blocks the main thread until the worker has served this ticket, then delivers everything at
// once, without the frame test of Poll. Without a worker only the completions already waiting are
// delivered.
void CurlHttpTransport::CancelAll() {
    if (impl_->worker.joinable()) {
        std::unique_lock lock(impl_->mutex);
        auto ticket = ++impl_->cancelRequested;
        lock.unlock();
        curl_multi_wakeup(impl_->multi);
        lock.lock();
        impl_->cancelled.wait(lock, [&] { return impl_->cancelDone >= ticket; });
    }
    impl_->Collect();
    auto ready = std::move(impl_->waiting);
    // Emptied before Deliver, so that a request refused from within a callback is kept for a later
    // Poll.
    impl_->waiting.clear();
    impl_->Deliver(ready);
}

size_t CurlHttpTransport::InFlight() const { return impl_->undelivered; }

// With 5 undelivered, 1 finished and 2 waiting, 2 are still under way. The lock covers finished;
// waiting is not guarded by it, so this belongs on the main thread.
size_t CurlHttpTransport::Unfinished() const {
    std::lock_guard lock(impl_->mutex);
    const size_t ready = impl_->finished.size() + impl_->waiting.size();
    return impl_->undelivered > ready ? impl_->undelivered - ready : 0;
}

void CurlHttpTransport::SetCaFile(std::string path) { impl_->caFile = std::move(path); }

// At least 1, because libcurl takes 0 as its own default here. The value is read by Configure, so
// transfers already sent keep theirs.
void CurlHttpTransport::SetConnectTimeout(std::chrono::milliseconds timeout) {
    impl_->connectTimeoutMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, timeout.count()));
}

// At least 1: a 0 in either low-speed option would switch off the check for slow transfers.
void CurlHttpTransport::SetStallTimeout(std::chrono::seconds timeout) {
    impl_->stallSeconds = static_cast<long>(std::max<std::chrono::seconds::rep>(1, timeout.count()));
}

void CurlHttpTransport::SetLowSpeedLimit(long bytesPerSecond) {
    impl_->lowSpeedBytesPerSecond = std::max(1L, bytesPerSecond);
}

// At least 1, since libcurl reads 0 as no time limit at all.
void CurlHttpTransport::SetDeadline(std::chrono::milliseconds deadline) {
    impl_->deadlineMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, deadline.count()));
}

}  // namespace engine
