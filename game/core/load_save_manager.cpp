/*
 * Resolves a file name to a path and carries out saves, loads, set-asides and deletes on it.
 * Saving, reading and deleting share one order: PathOf, which ends the operation when it gives no
 * path, then the directory check for the login record, then the removal of stale temporaries, then
 * the file itself. No path is cached, so a changed "dataDir" setting takes effect at the next
 * call.
 */
#include "game/core/load_save_manager.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/core/device_clock.h"
#include "engine/core/settings.h"
#include "engine/data/file_io.h"

namespace {
// The leading zero makes these octal; a plain 600 would mean the bits 01130.
constexpr unsigned kFileMode = 0600;
constexpr unsigned kDirectoryMode = 0700;

// A zero byte is refused because C file calls end a path there: "a\0b" would open "a". The ".."
// test matches anywhere, so "a..b" is refused too.
bool IsSafeName(std::string_view name) {
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

using Status = engine::LocalFileText::Status;
}  // namespace

bool LoadSaveManager::IsProtected(std::string_view fileName) { return fileName == "pcd.dat"; }

// Only computes the path and creates nothing. With "/d" as data directory, "x.dat" gives
// "/d/x.dat" and "pcd.dat" gives "/d/protected/pcd.dat".
std::optional<std::filesystem::path> LoadSaveManager::PathOf(const std::string& fileName) const {
    if (!IsSafeName(fileName)) {
        DebugLogs::LogError("LoadSaveManager: refused file name");
        return std::nullopt;
    }
    std::string dataDir = engine::Settings::GetString("dataDir");
    if (dataDir.empty()) {
        DebugLogs::LogError("LoadSaveManager: no data directory set; nothing is stored");
        return std::nullopt;
    }
    std::filesystem::path directory(dataDir);
    if (IsProtected(fileName)) directory /= std::string(kProtectedDirectory);
    return directory / fileName;
}

// Uses lstat, not stat, so a link whose target is gone counts as present and goes on to the check
// instead of passing as absent.
bool LoadSaveManager::ProtectedDirectoryUsable(const std::filesystem::path& directory, bool create) const {
    struct stat info {};
    if (!create && ::lstat(directory.c_str(), &info) != 0 && errno == ENOENT) return true;
    if (engine::EnsurePrivateDirectory(directory, kDirectoryMode)) return true;
    DebugLogs::LogError("LoadSaveManager: the protected directory is not usable; the login record is not touched");
    return false;
}

void LoadSaveManager::WriteText(const std::string& fileName, const std::string& text) {
    auto path = PathOf(fileName);
    if (!path) return;
    // The data directory is prepared first because the protected directory lies inside it.
    std::filesystem::path dataDir(engine::Settings::GetString("dataDir"));
    if (!engine::EnsureDirectory(dataDir, kDirectoryMode)) {
        DebugLogs::LogError("LoadSaveManager: cannot prepare the directory of " + fileName);
        return;
    }
    bool isProtected = IsProtected(fileName);
    if (isProtected && !ProtectedDirectoryUsable(path->parent_path(), true)) return;
    engine::RemoveStaleTemporaries(*path);
    // What cannot be read may still be someone's data: it is moved aside, never replaced.
    if (engine::ProbeLocalFile(*path, kMaxFileBytes, !isProtected) == Status::Unreadable &&
        !SetAsideUnreadable(fileName, "cannot be read")) {
        DebugLogs::LogError("LoadSaveManager: " + fileName +
                            " not saved: the file in its place can neither be read nor set aside");
        return;
    }
    if (!engine::WriteTextFileAtomic(*path, text, kFileMode))
        DebugLogs::LogError("LoadSaveManager: cannot write " + fileName + "; the previous file stays");
}

std::optional<std::string> LoadSaveManager::ReadText(const std::string& fileName) {
    auto path = PathOf(fileName);
    if (!path) return std::nullopt;
    bool isProtected = IsProtected(fileName);
    if (isProtected && !ProtectedDirectoryUsable(path->parent_path(), false)) return std::nullopt;
    engine::RemoveStaleTemporaries(*path);
    auto read = engine::ReadLocalFile(*path, kMaxFileBytes, !isProtected);
    switch (read.status) {
        case Status::Missing:
            return std::nullopt;  // first run
        case Status::Unreadable:
            SetAsideUnreadable(fileName, "cannot be read");
            return std::nullopt;
        case Status::Text:
            break;
    }
    // The explicit move matters: a member of a local is not moved on return by itself, and the
    // text can be 16 MiB.
    return std::move(read.text);
}

// The first message is logged before the rename is tried, so a failed attempt logs two lines.
bool LoadSaveManager::SetAsideUnreadable(const std::string& fileName, std::string_view why) {
    auto path = PathOf(fileName);
    if (!path) return false;
    DebugLogs::LogError("LoadSaveManager: " + fileName + " " + std::string(why) + "; set aside");
    if (engine::SetAsideStamped(*path, kUnreadableSuffix, engine::DeviceClock::NowUnixMilliseconds(),
                                kSetAsideCopiesKept))
        return true;
    DebugLogs::LogError("LoadSaveManager: " + fileName + " cannot be set aside; it stays and is not saved over");
    return false;
}

void LoadSaveManager::Delete(const std::string& fileName) {
    auto path = PathOf(fileName);
    if (!path) return;
    std::error_code error;
    // exists() follows links, so a dangling link looks missing; the is_symlink test lets it reach
    // the directory check below.
    if (!std::filesystem::exists(path->parent_path(), error) && !std::filesystem::is_symlink(path->parent_path(), error))
        return;
    bool isProtected = IsProtected(fileName);
    if (isProtected && !ProtectedDirectoryUsable(path->parent_path(), false)) return;
    engine::RemoveStaleTemporaries(*path);
    engine::RemoveFile(*path);
    // Copies of the login record hold tokens as much as the record does.
    if (isProtected) engine::RemoveSetAside(*path, kUnreadableSuffix);
}
