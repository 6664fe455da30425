#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Small key-value store for text, integers and floats, in the manner of a phone engine's
// player prefs. One current store behind a static facade: Open chooses its file; with no file
// open the values live in memory only. A Get of a missing key, or of a key holding another
// type, returns the fallback. Values change in memory until Save writes the whole store.
//
// File: a JSON object {"key": {"type": "string" | "int" | "float", "value": ...}, ...}.
class Preferences {
public:
    // Replaces the values in memory with the file's (none if it does not exist yet). A file that
    // cannot be read as a store is set aside as "<file>.unreadable" and the store starts empty;
    // Open then returns false. Entries of an unknown shape are skipped.
    static bool Open(const std::filesystem::path& filePath);
    // Forgets the file and every value.
    static void Close();
    static std::filesystem::path FilePath();

    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store atomically (mode 0600, creating a missing directory as 0700). False when
    // no file is open or the write fails; the values stay in memory either way.
    static bool Save();
};

}  // namespace engine
