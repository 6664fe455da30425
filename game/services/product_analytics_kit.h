#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/property_table.h"
#include "game/services/call_tail.h"

// What every product-analytics call carries besides its own data.
struct AnalyticsCallOptions {
    std::string timestamp;
    std::string anonymousId;
    nlohmann::ordered_json integrations = nlohmann::ordered_json::object();
    nlohmann::ordered_json context = nlohmann::ordered_json::object();
};

// Stand-in for the product-analytics client library. Calls are queued and sent in batches, as the
// library does: on Flush, when 20 are waiting, on Shutdown and when the client goes away; sending
// means appending them to the analytics file (service "product-analytics").
class ProductAnalyticsKit {
public:
    static constexpr size_t kFlushAt = 20;
    using LogArguments = std::vector<std::pair<std::string, std::string>>;
    using LogHandler =
        std::function<void(const std::string& level, const std::string& message, const LogArguments&)>;

    struct Call {
        std::string type;  // "identify" or "track"
        std::string userId;
        std::string event;
        std::optional<PropertyTable> properties;  // traits for identify
        AnalyticsCallOptions options;
    };

    ~ProductAnalyticsKit();

    void Initialize(const std::string& writeKey);
    void Shutdown();
    bool IsRunning() const { return running_; }
    void SetLogHandler(LogHandler handler) { logHandler_ = std::move(handler); }

    void Identify(const std::string& userId, const PropertyTable& traits,
                  const AnalyticsCallOptions& options);
    void Track(const std::string& userId, const std::string& event,
               const std::optional<PropertyTable>& properties, const AnalyticsCallOptions& options);
    void Flush();

    // Every call accepted, in order, sent or not.
    const CallTail<Call>& Calls() const { return calls_; }

private:
    void Enqueue(Call call);
    void Log(const std::string& level, const std::string& message, const LogArguments& args) const;

    bool running_ = false;
    LogHandler logHandler_;
    CallTail<Call> calls_;
    std::vector<Call> queue_;
};
