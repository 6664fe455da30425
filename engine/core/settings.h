#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Client settings: a JSON object from a settings file laid over built-in defaults.
// Values are never logged: some of them are secrets (the pass phrase, service keys).
class Settings {
public:
    // Replaces every value with the built-in defaults.
    static void Reset(const nlohmann::json& defaults);
    // A settings file is small; one past this is refused.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    // Lays the file's top-level members over the current values; false (and a logged error naming
    // only the path) when the file cannot be read as a JSON object (or is not a regular file of at
    // most kMaxFileBytes).
    static bool LoadFile(const std::string& path);
    static void Set(std::string_view key, nlohmann::json value);
    static bool Has(std::string_view key);

    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static int64_t GetInt(std::string_view key, int64_t fallback = 0);
    static double GetFloat(std::string_view key, double fallback = 0.0);
    static bool GetBool(std::string_view key, bool fallback = false);
};

}  // namespace engine
