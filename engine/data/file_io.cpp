#include "engine/data/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

void LogFailure(std::string_view what, const std::filesystem::path& path, int error) {
    Log::Error(std::string(what) + " " + path.string() + ": " + ErrorText(error));
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
    auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// A rename is durable only once its directory entry is on disk.
bool SyncDirectory(const std::filesystem::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) LogFailure("cannot open", path, errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            LogFailure("cannot read", path, errno);
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text, unsigned mode) {
    auto directory = DirectoryOf(path);
    std::string temp = (directory / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogFailure("cannot create a temporary file for", path, errno);
        return false;
    }
    auto fail = [&](std::string_view what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        LogFailure(what, path, error);
        return false;
    };
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("cannot set the mode of", errno);
    if (!WriteAll(fd, text)) return fail("cannot write", errno);
    if (::fsync(fd) != 0) return fail("cannot sync", errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
    // The new file is in place; a directory that will not sync is worth a note, not a failure.
    if (!SyncDirectory(directory)) Log::Warning("cannot sync the directory of " + path.string());
    return true;
}

bool EnsureDirectory(const std::filesystem::path& path, unsigned mode) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Error("cannot create directory " + path.string() + ": " + error.message());
        return false;
    }
    if (!std::filesystem::is_directory(path, error)) {
        Log::Error("not a directory: " + path.string());
        return false;
    }
    if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) {
        LogFailure("cannot set the mode of", path, errno);
        return false;
    }
    return true;
}

bool SetAside(const std::filesystem::path& path, std::string_view suffix) {
    auto target = path;
    target += std::string(suffix);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        LogFailure("cannot set aside", path, errno);
        return false;
    }
    Log::Warning("set aside " + path.string() + " as " + target.filename().string());
    return true;
}

bool RemoveFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    LogFailure("cannot remove", path, errno);
    return false;
}

}  // namespace engine
