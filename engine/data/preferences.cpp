/*
 * Keeps typed settings in one process-wide map and moves them between memory and a JSON file.
 * Loading goes from the file's text through ParseStore and ParseEntry into the map, and Save walks
 * the map back into JSON; lookups and changes in between touch only memory. The public calls share
 * one Store and hold its mutex while they use it, so calls from several threads take turns. Open
 * has to come before Save, and because it clears the map, values set earlier are lost.
 */
#include "engine/data/preferences.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/file_io.h"
#include "engine/data/json_text.h"

namespace engine {
namespace {

using Value = std::variant<std::string, int32_t, float>;

struct Store {
    // Not recursive: code that holds it must not call anything that locks it again, such as Get,
    // Set or Preferences::Save, or it would deadlock.
    std::mutex mutex;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
};

Store& Current() {
    static Store store;
    return store;
}

// Indexed by Value::index(), so the order must match the alternatives of Value; reordering one
// alone would mislabel entries in saved files.
constexpr std::string_view kTypeNames[] = {"string", "int", "float"};

std::optional<Value> ParseEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return std::nullopt;
    const auto& name = type->get_ref<const std::string&>();
    if (name == kTypeNames[0] && value->is_string()) return Value(value->get<std::string>());
    if (name == kTypeNames[1] && value->is_number_integer()) {
        // Unsigned numbers are checked as uint64_t because reading 18446744073709551615 as int64_t
        // would give -1, which fits int32_t and would be accepted.
        if (value->is_number_unsigned()) {
            auto v = value->get<uint64_t>();
            if (std::in_range<int32_t>(v)) return Value(static_cast<int32_t>(v));
        } else {
            auto v = value->get<int64_t>();
            if (std::in_range<int32_t>(v)) return Value(static_cast<int32_t>(v));
        }
        return std::nullopt;
    }
    // is_number also takes integers, so a float entry holding 5 reads as 5.0f, while an int entry
    // holding 5.0 is refused above.
    if (name == kTypeNames[2] && value->is_number()) {
        if (auto v = ToFloat(value->get<double>())) return Value(*v);
    }
    return std::nullopt;
}

// None when the text is not a store at all.
std::optional<std::map<std::string, Value, std::less<>>> ParseStore(const std::string& text) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto& root = *parsed;
    std::map<std::string, Value, std::less<>> values;
    // A bad entry costs only itself, but since Save writes just this map, it is gone from the file
    // after the next Save.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = ParseEntry(it.value()))
            values.emplace(it.key(), std::move(*value));
        else
            Log::Warning("preferences: skipped entry " + it.key() + " of unknown shape");
    }
    return values;
}

template <class T>
T Get(std::string_view key, T fallback) {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    auto it = store.values.find(key);
    if (it == store.values.end()) return fallback;
    // Types are not converted: after SetInt stores 3, GetFloat returns its fallback. The result is
    // copied out while the lock is held.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

void Set(std::string_view key, Value value) {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    auto it = store.values.find(key);
    if (it == store.values.end())
        store.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

}  // namespace

bool Preferences::Open(const std::filesystem::path& filePath) {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    // Bound and cleared before reading, so after a failed read the store is empty yet Save still
    // writes to this path.
    store.file = filePath;
    store.values.clear();
    std::error_code error;
    if (!std::filesystem::exists(filePath, error)) return true;
    std::optional<std::map<std::string, Value, std::less<>>> values;
    try {
        if (auto text = ReadTextFile(filePath)) values = ParseStore(*text);
    } catch (const std::exception&) {
        values.reset();
    }
    if (!values) {
        Log::Warning("preferences file is unreadable: " + filePath.string());
        SetAside(filePath, ".unreadable");
        return false;
    }
    store.values = std::move(*values);
    return true;
}

void Preferences::Close() {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    store.file.clear();
    store.values.clear();
}

std::filesystem::path Preferences::FilePath() {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    return store.file;
}

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return Get<std::string>(key, std::string(fallback));
}
void Preferences::SetInt(std::string_view key, int32_t value) { Set(key, Value(value)); }
int32_t Preferences::GetInt(std::string_view key, int32_t fallback) { return Get<int32_t>(key, fallback); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
float Preferences::GetFloat(std::string_view key, float fallback) { return Get<float>(key, fallback); }

bool Preferences::HasKey(std::string_view key) {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    return store.values.find(key) != store.values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    if (auto it = store.values.find(key); it != store.values.end()) store.values.erase(it);
}

void Preferences::DeleteAll() {
    auto& store = Current();
    std::lock_guard lock(store.mutex);
    store.values.clear();
}

bool Preferences::Save() {
    auto& store = Current();
    // Held through the disk write, so the file shows one consistent state and other calls wait
    // until it is done.
    std::lock_guard lock(store.mutex);
    if (store.file.empty()) return false;
    auto root = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store.values) {
        // This reference holds only until the next key is added, since ordered_json keeps its
        // members in a vector that may move them.
        auto& entry = root[key];
        entry["type"] = kTypeNames[value.index()];
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    entry["value"] = FromFloat(v);
                else
                    entry["value"] = v;
            },
            value);
    }
    std::string text = DumpJson(root);
    std::error_code error;
    auto directory = store.file.parent_path();
    if (!directory.empty() && !std::filesystem::exists(directory, error) && !EnsureDirectory(directory, 0700))
        return false;
    return WriteTextFileAtomic(store.file, text, 0600);
}

}  // namespace engine
