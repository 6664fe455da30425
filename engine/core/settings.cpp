/*
 * Holds the settings in one JSON object, which LoadFile merges into and the typed getters read
 * through Find. A getter returns its fallback when the key is missing or its value has another
 * type. LoadFile checks the whole text before merging, so a failed load changes nothing.
 */
#include "engine/core/settings.h"

#include "engine/core/log.h"
#include "engine/data/file_io.h"

namespace engine {
namespace {
nlohmann::json& Values() {
    static nlohmann::json values = nlohmann::json::object();
    return values;
}
// The pointer leads into the stored object, so use it before the next change to the settings.
const nlohmann::json* Find(std::string_view key) {
    auto& v = Values();
    auto it = v.find(std::string(key));
    return it == v.end() ? nullptr : &*it;
}
}  // namespace

void Settings::Reset(const nlohmann::json& defaults) {
    // Values must stay an object, because lookups and writes by key depend on it.
    Values() = defaults.is_object() ? defaults : nlohmann::json::object();
}

bool Settings::LoadFile(const std::string& path) {
    auto text = ReadTextFile(path, kMaxFileBytes);
    if (!text) {
        Log::Error("Settings file could not be read: " + path);
        return false;
    }
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Settings file is not a JSON object: " + path);
        return false;
    }
    // Only the top level is merged: {"a":{"x":3}} over {"a":{"x":1,"y":2}} leaves "a" without "y".
    for (auto& [key, value] : parsed.items()) Values()[key] = value;
    return true;
}

void Settings::Set(std::string_view key, nlohmann::json value) { Values()[std::string(key)] = std::move(value); }
bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}
int64_t Settings::GetInt(std::string_view key, int64_t fallback) {
    auto* v = Find(key);
    // A value written as 3.0 is not an integer and gives the fallback, while GetFloat accepts both
    // 3 and 3.0.
    return v && v->is_number_integer() ? v->get<int64_t>() : fallback;
}
double Settings::GetFloat(std::string_view key, double fallback) {
    auto* v = Find(key);
    return v && v->is_number() ? v->get<double>() : fallback;
}
bool Settings::GetBool(std::string_view key, bool fallback) {
    auto* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine
