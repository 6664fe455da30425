// Fault injection and request recording for end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct FaultRule {
    std::string path;   // matches a request path that starts with it; empty matches all
    std::string method; // empty matches every method
    int status = 0;     // HTTP status to answer with; 0 keeps the normal one
    std::optional<int> code;
    std::optional<std::string> body;
    bool drop = false;
    bool dropAfter = false; // the call is carried out, then the connection closes unanswered
    bool emptyBody = false;
    std::int64_t hugeBody = 0; // bytes of filler answered, streamed; 0: none
    int delayMs = 0;
    int times = 1; // remaining applications; negative means every matching request

    nlohmann::json ToJson() const;
    // Reads one rule; throws std::invalid_argument on a malformed rule.
    static FaultRule FromJson(const nlohmann::json& json);
    // True when the rule changes the answer, not only its timing.
    bool ReplacesAnswer() const { return drop || dropAfter || emptyBody || hugeBody > 0 || status != 0 || code || body; }
};

class FaultInjector {
public:
    void Add(FaultRule rule);
    // The first rule that matches, counted as applied once.
    std::optional<FaultRule> Take(const std::string& method, const std::string& path);
    nlohmann::json List() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<FaultRule> rules_;
};

struct RecordedRequest {
    std::int64_t seq = 0;
    std::string method;
    std::string path;
    std::vector<std::string> headerKeys;
    std::vector<std::string> bodyKeys;
    std::string fault;
    int status = 0;
};

class RequestLog {
public:
    std::int64_t Record(RecordedRequest request);
    void SetOutcome(std::int64_t seq, int status, const std::string& fault);
    nlohmann::json List() const;
    void Clear();

private:
    static constexpr std::size_t kMaxEntries = 10000;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> entries_;
    std::int64_t nextSeq_ = 1;
};

// Shuts down the TCP connection of this exchange, so the client gets no answer at all.
bool DropConnection(const std::string& remoteAddr, int remotePort, int localPort);

} // namespace backend
