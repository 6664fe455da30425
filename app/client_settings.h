#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// The JSON types a setting may take.
enum class SettingType { String, Integer, Number, Boolean, StringOrInteger };

struct KnownSetting {
    std::string_view key;
    SettingType type;
    bool nonNegative = false;  // numbers only
};

// A settings file is a few hundred bytes; nothing near this is one.
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// Every setting the client reads, with the type it reads it as. Keys not listed pass unchecked.
const std::vector<KnownSetting>& KnownSettings();

// The built-in settings: they point at the local backend.
nlohmann::json DefaultSettings();

// Why the value cannot serve as the setting (naming the key and the type expected); none when it can.
std::optional<std::string> CheckSetting(std::string_view key, const nlohmann::json& value);

// Lays the file's members over the current settings. An error text (naming the path, and the key of
// a setting of the wrong type) when the file cannot be read, is not a JSON object or holds a setting
// that cannot serve; then nothing is applied.
std::optional<std::string> LoadSettingsFile(const std::string& path);

}  // namespace client
