#include "engine/net/http_transport.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Stands in until the application installs a real transport, so a request made too early fails
// like an unreachable network instead of crashing.
class UnsetHttpTransport final : public HttpTransport {
public:
    Future<HttpResponse> Send(HttpRequest) override {
        Promise<HttpResponse> promise;
        waiting_.push_back(promise);
        return promise.GetFuture();
    }
    void Poll() override {
        if (waiting_.empty()) return;  // nothing to fail: keep the idle frame free of allocations
        auto waiting = std::move(waiting_);
        waiting_.clear();
        HttpResponse failure;
        failure.transportError = "no HTTP transport";
        for (auto& promise : waiting) promise.Resolve(failure);
    }

private:
    std::vector<Promise<HttpResponse>> waiting_;
};

std::shared_ptr<HttpTransport>& Slot() {
    static std::shared_ptr<HttpTransport> slot;
    return slot;
}

std::shared_ptr<HttpTransport> Fallback() {
    static auto fallback = std::make_shared<UnsetHttpTransport>();
    return fallback;
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    auto it = headers.find(Lower(name));
    if (it != headers.end()) return it->second;
    // Filled by hand (fakes, tests) with mixed-case names.
    for (auto& [key, value] : headers)
        if (Lower(key) == Lower(name)) return value;
    return std::nullopt;
}

std::shared_ptr<HttpTransport> HttpTransport::Current() {
    auto& slot = Slot();
    return slot ? slot : Fallback();
}

void HttpTransport::SetCurrent(std::shared_ptr<HttpTransport> transport) {
    auto previous = std::exchange(Slot(), std::move(transport));
    previous.reset();
}

}  // namespace engine
