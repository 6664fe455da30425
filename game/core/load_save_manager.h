#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/record.h"
#include "game/core/singleton.h"

// One JSON record per file in the private data directory (the "dataDir" setting), for the app's
// lifetime. Every operation finishes before it returns.
//
// - Writes replace the whole file atomically (mode 0600); a failed write keeps the old file and
//   logs an error.
// - The login record "pcd.dat" carries tokens, so it is kept apart in "<dataDir>/protected/"
//   (directory 0700, file 0600) under the same name with the same JSON.
// - A file that is not a JSON object is renamed to "<name>.unreadable", logged, and loads as none.
// - Names with "/" or ".." (or empty) are refused with a logged error, so nothing escapes the
//   directory.
// - With no "dataDir" setting nothing is stored at all (logged): guessing a location could mix
//   one user's or one test's files into another's.
class LoadSaveManager : public Singleton<LoadSaveManager> {
public:
    static constexpr std::string_view kUnreadableSuffix = ".unreadable";
    static constexpr std::string_view kProtectedDirectory = "protected";

    template <class T>
    void Save(const std::string& fileName, const T& record) {
        WriteText(fileName, engine::WriteFile(record));
    }

    template <class T>
    std::optional<T> Load(const std::string& fileName) {
        auto path = PathOf(fileName);
        if (!path) return std::nullopt;
        auto text = ReadText(*path);
        if (!text) return std::nullopt;
        auto record = engine::ReadRecord<T>(*text);
        if (!record) SetAsideUnreadable(*path, fileName);
        return record;
    }

    void Delete(const std::string& fileName);

    // Where the file of that name lives; none for a refused name or without a data directory.
    std::optional<std::filesystem::path> PathOf(const std::string& fileName) const;
    static bool IsProtected(std::string_view fileName);

protected:
    void Awake() override { AwakePersistent(); }

private:
    void WriteText(const std::string& fileName, const std::string& text);
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    static void SetAsideUnreadable(const std::filesystem::path& path, const std::string& fileName);
};
