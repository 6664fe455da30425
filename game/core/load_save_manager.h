#pragma once
#include <cstddef>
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
//   logs an error. Temporary files a crash left behind (".<name>.tmp-*") are removed the next time
//   that name is saved, loaded or deleted.
// - Directories the store makes are 0700; a data directory it is given keeps its mode.
// - The login record "pcd.dat" carries tokens, so it is kept apart in "<dataDir>/protected/"
//   (directory 0700, file 0600) under the same name with the same JSON. Neither that directory nor
//   the record may be a symbolic link: such a link is refused (logged), never followed.
// - A file that cannot be read (not a JSON object, over kMaxFileBytes, not a regular file, no
//   permission) is renamed to "<name>.unreadable-<UTC time>", logged, and loads as none; the five
//   newest such copies of a name are kept. When it cannot even be renamed, saves to that name are
//   refused (logged each time) rather than replace what may still be someone's data.
// - Deleting the login record deletes its set-aside copies too: they may hold tokens.
// - Names with "/" or ".." (or empty) are refused with a logged error, so nothing escapes the
//   directory.
// - With no "dataDir" setting nothing is stored at all (logged): guessing a location could mix
//   one user's or one test's files into another's.
class LoadSaveManager : public Singleton<LoadSaveManager> {
public:
    static constexpr std::string_view kUnreadableSuffix = ".unreadable";
    static constexpr std::string_view kProtectedDirectory = "protected";
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kSetAsideCopiesKept = 5;

    template <class T>
    void Save(const std::string& fileName, const T& record) {
        WriteText(fileName, engine::WriteFile(record));
    }

    template <class T>
    std::optional<T> Load(const std::string& fileName) {
        auto text = ReadText(fileName);
        if (!text) return std::nullopt;
        auto record = engine::ReadRecord<T>(*text);
        if (!record) SetAsideUnreadable(fileName, "cannot be read as its record");
        return record;
    }

    void Delete(const std::string& fileName);

    // The file's text, or none: missing, or unreadable (then set aside as Load does).
    std::optional<std::string> LoadText(const std::string& fileName) { return ReadText(fileName); }
    // Moves a file whose content a reader had to drop out of the way, bytes intact, as an
    // unreadable one is; false when it could not be moved (saves to that name are then refused).
    bool SetAside(const std::string& fileName, std::string_view why) { return SetAsideUnreadable(fileName, why); }

    // Where the file of that name lives; none for a refused name or without a data directory.
    std::optional<std::filesystem::path> PathOf(const std::string& fileName) const;
    static bool IsProtected(std::string_view fileName);

protected:
    void Awake() override { AwakePersistent(); }

private:
    void WriteText(const std::string& fileName, const std::string& text);
    std::optional<std::string> ReadText(const std::string& fileName);
    // False when the file could not be moved out of the way.
    bool SetAsideUnreadable(const std::string& fileName, std::string_view why);
    // The protected directory is usable: none there yet (when not `create`) counts as usable.
    bool ProtectedDirectoryUsable(const std::filesystem::path& directory, bool create) const;
};
