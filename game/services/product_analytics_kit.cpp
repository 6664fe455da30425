/*
 * Queues identify and track calls while the client runs and writes them to the analytics file in
 * batches, one JSON object per call. Both kinds go through Enqueue, which flushes a full queue;
 * Shutdown and the destructor flush what is left. Calls made before Initialize or after Shutdown
 * are dropped without a message.
 */
#include "game/services/product_analytics_kit.h"

#include "game/services/analytics_file.h"

ProductAnalyticsKit::~ProductAnalyticsKit() {
    // Flushing a non-empty queue also logs, so whatever the log handler uses must still exist when
    // the kit is destroyed.
    Flush();
}

void ProductAnalyticsKit::Initialize(const std::string& writeKey) {
    running_ = true;
    // The key is only checked for presence, and the client runs even without one.
    Log("info", "Client started", {{"writeKey", writeKey.empty() ? "missing" : "set"}});
}

void ProductAnalyticsKit::Shutdown() {
    if (!running_) return;
    Flush();
    running_ = false;
    Log("info", "Client shut down", {});
}

void ProductAnalyticsKit::Log(const std::string& level, const std::string& message,
                              const LogArguments& args) const {
    if (logHandler_) logHandler_(level, message, args);
}

void ProductAnalyticsKit::Identify(const std::string& userId, const PropertyTable& traits,
                                   const AnalyticsCallOptions& options) {
    if (!running_) return;
    Enqueue({"identify", userId, "", traits, options});
    Log("debug", "Enqueued identify", {});
}

void ProductAnalyticsKit::Track(const std::string& userId, const std::string& event,
                                const std::optional<PropertyTable>& properties,
                                const AnalyticsCallOptions& options) {
    if (!running_) return;
    Enqueue({"track", userId, event, properties, options});
    Log("debug", "Enqueued track", {{"event", event}});
}

void ProductAnalyticsKit::Enqueue(Call call) {
    // This copy feeds Calls() and has to be taken before the call is moved into the queue.
    calls_.push_back(call);
    queue_.push_back(std::move(call));
    // The twentieth waiting call is sent from inside its own Identify or Track, so its "Enqueued"
    // message comes after "Flushed".
    if (queue_.size() >= kFlushAt) Flush();
}

void ProductAnalyticsKit::Flush() {
    if (queue_.empty()) return;
    for (auto& call : queue_) {
        nlohmann::ordered_json line;
        line["service"] = "product-analytics";
        line["type"] = call.type;
        line["timestamp"] = call.options.timestamp;
        line["userId"] = call.userId;
        line["anonymousId"] = call.options.anonymousId;
        if (call.type == "track") line["event"] = call.event;
        // Absent properties leave the key out instead of writing a null.
        if (call.properties)
            line[call.type == "identify" ? "traits" : "properties"] = AnalyticsFile::ToJson(*call.properties);
        line["integrations"] = call.options.integrations;
        line["context"] = call.options.context;
        AnalyticsFile::Append(line);
    }
    Log("debug", "Flushed", {{"count", std::to_string(queue_.size())}});
    queue_.clear();
}
