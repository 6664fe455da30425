// Fault injection and request recording for end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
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
    // The call is carried out, then the connection closed without the answer: a lost answer to a
    // request the server acted on.
    bool dropAfter = false;
    bool emptyBody = false;
    std::int64_t hugeBody = 0; // bytes of filler answered, streamed; 0: none
    int delayMs = 0;
    int times = 1; // remaining applications; negative means every matching request

    nlohmann::json ToJson() const;
    // Reads one rule; throws std::invalid_argument on a malformed rule.
    static FaultRule FromJson(const nlohmann::json& json);
    // True when the rule changes the answer, not only its timing.
    bool ReplacesAnswer() const {
        return drop || dropAfter || emptyBody || hugeBody > 0 || status != 0 || code || body;
    }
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
    bool settled = false; // its outcome is known (answered, or dropped by a fault)
};

// The requests received, newest last. A long session keeps only the newest `capacity` settled ones;
// a request still waiting for its outcome is never forgotten, so a request left unanswered is seen.
class RequestLog {
public:
    explicit RequestLog(std::size_t capacity = 10000) : capacity_(capacity) {}
    std::int64_t Record(RecordedRequest request);
    void SetOutcome(std::int64_t seq, int status, const std::string& fault);
    nlohmann::json List() const;
    void Clear();

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<RecordedRequest> entries_;
    std::size_t settled_ = 0;
    std::int64_t nextSeq_ = 1;
};

// Shuts down the TCP connection of this exchange, so the client gets no answer at all.
bool DropConnection(const std::string& remoteAddr, int remotePort, int localPort);

} // namespace backend
