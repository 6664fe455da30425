#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/core/property_table.h"

// Where the analytics stand-ins deliver what the services would be sent: one JSON object a line in
// "<dataDir>/analytics.jsonl". The file is private (0600) because it holds what the services get,
// e-mail and names included; nothing of it goes to the log. Without a data directory nothing is
// written. A file that would pass kMaxBytes is renamed "analytics.jsonl.1" (replacing the older
// one) and a new file begins, so the two never hold more than twice the limit.
class AnalyticsFile {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderSuffix = ".1";
    static constexpr uint64_t kMaxBytes = 4u * 1024u * 1024u;

    static std::optional<std::filesystem::path> Path();
    // Appends one line; false (logged without the content) when it cannot be written.
    static bool Append(const nlohmann::ordered_json& line);

    // The device's local time now, ISO 8601 with milliseconds and the zone offset.
    static std::string LocalTimestamp();
    static nlohmann::ordered_json ToJson(const PropertyTable& properties);
    static nlohmann::ordered_json ToJson(const PropertyValue& value);
    // The user-properties call as the wrappers log it: e-mail and names only as "set" or "empty".
    static std::string UserPropertiesLogText(const std::string& userId, const std::string& userEmail,
                                             const std::string& firstName, const std::string& lastName,
                                             bool registered, bool facebookLoggedIn, int64_t rolls,
                                             int64_t tokens, const std::string& createdAt);
    // A value as the wrappers' log lines show it.
    static std::string ToText(const PropertyValue& value);
};
