#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/property_table.h"

// Where the analytics stand-ins deliver what the services would be sent: one JSON object a line in
// "<dataDir>/analytics.jsonl". The file is private (0600) because it holds what the services get,
// e-mail and names included; nothing of it goes to the log. Without a data directory nothing is
// written.
class AnalyticsFile {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static std::optional<std::filesystem::path> Path();
    // Appends one line; false (logged without the content) when it cannot be written.
    static bool Append(const nlohmann::ordered_json& line);

    // The device's local time now, ISO 8601 with milliseconds and the zone offset.
    static std::string LocalTimestamp();
    static nlohmann::ordered_json ToJson(const PropertyTable& properties);
    static nlohmann::ordered_json ToJson(const PropertyValue& value);
    // A value as the wrappers' log lines show it.
    static std::string ToText(const PropertyValue& value);
};
