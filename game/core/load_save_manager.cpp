#include "game/core/load_save_manager.h"

#include <system_error>

#include "engine/core/settings.h"
#include "engine/data/file_io.h"

namespace {
constexpr unsigned kFileMode = 0600;
constexpr unsigned kDirectoryMode = 0700;

bool IsSafeName(std::string_view name) {
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}
}  // namespace

bool LoadSaveManager::IsProtected(std::string_view fileName) { return fileName == "pcd.dat"; }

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

void LoadSaveManager::WriteText(const std::string& fileName, const std::string& text) {
    auto path = PathOf(fileName);
    if (!path) return;
    // Both levels are private: the data directory, and the protected one inside it.
    std::filesystem::path dataDir(engine::Settings::GetString("dataDir"));
    if (!engine::EnsureDirectory(dataDir, kDirectoryMode) ||
        !engine::EnsureDirectory(path->parent_path(), kDirectoryMode)) {
        DebugLogs::LogError("LoadSaveManager: cannot prepare the directory of " + fileName);
        return;
    }
    if (!engine::WriteTextFileAtomic(*path, text, kFileMode))
        DebugLogs::LogError("LoadSaveManager: cannot write " + fileName + "; the previous file stays");
}

std::optional<std::string> LoadSaveManager::ReadText(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;  // first run
    return engine::ReadTextFile(path);
}

void LoadSaveManager::SetAsideUnreadable(const std::filesystem::path& path, const std::string& fileName) {
    DebugLogs::LogError("LoadSaveManager: " + fileName + " cannot be read as its record; set aside");
    engine::SetAside(path, kUnreadableSuffix);
}

void LoadSaveManager::Delete(const std::string& fileName) {
    auto path = PathOf(fileName);
    if (!path) return;
    std::error_code error;
    if (!std::filesystem::exists(path->parent_path(), error)) return;
    engine::RemoveFile(*path);
}
