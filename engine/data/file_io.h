#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Whole-file helpers for the private data directory. None of them throws; failures are logged
// with the path and returned as false / none.

namespace engine {

// What any file read is allowed at most unless its caller says otherwise.
inline constexpr std::size_t kDefaultMaxFileBytes = 16u * 1024u * 1024u;

// The whole file, through ReadLocalFile: a regular file of at most `maxBytes`, never a pipe or a
// device. None when it is missing or cannot be read (only the latter is logged).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path,
                                        std::size_t maxBytes = kDefaultMaxFileBytes);

// Replaces `path` with `text` so a crash leaves either the old file or the new one, never half
// of one: a temporary file in the same directory is written, synced and renamed over the
// target, then the directory is synced. `mode` is the new file's permission (e.g. 0600),
// whatever the umask. On failure the old file stays and the temporary file is removed.
bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text, unsigned mode = 0644);

// Creates the directory and any missing parents; each directory it creates gets `mode` (e.g.
// 0700) whatever the umask, and one that already existed is left as it is. False when it cannot be
// made or is not a directory.
bool EnsureDirectory(const std::filesystem::path& path, unsigned mode = 0700);

// A directory for secrets: made with `mode` when missing, and refused (logged) when `path` is a
// symbolic link, not a directory, or another user's. An existing one of ours is set to `mode`.
bool EnsurePrivateDirectory(const std::filesystem::path& path, unsigned mode = 0700);

// What ReadLocalFile found at a path.
struct LocalFileText {
    enum class Status {
        Missing,     // nothing there (a dangling link followed counts as nothing)
        Text,        // a regular file of at most the limit, read whole
        Unreadable,  // something is there but cannot be taken as text (logged with the reason)
    };
    Status status = Status::Missing;
    std::string text;
    // Why it is unreadable, naming the path ("not a regular file: ...", "larger than N bytes: ...").
    std::string problem;
};

// The one reader of the client's files: a regular file of at most `maxBytes`, read without ever
// blocking on a device or pipe. With `followLinks` false a symbolic link at `path` is refused as
// unreadable.
LocalFileText ReadLocalFile(const std::filesystem::path& path, std::size_t maxBytes, bool followLinks = true);
// As ReadLocalFile, without reading: Text means the file could be read.
LocalFileText::Status ProbeLocalFile(const std::filesystem::path& path, std::size_t maxBytes,
                                     bool followLinks = true);

// Moves an unreadable file out of the way: "x" becomes "x<suffix>", replacing an older one.
bool SetAside(const std::filesystem::path& path, std::string_view suffix);

// Moves an unreadable file (or whatever is in its place) out of the way as
// "x<suffix>-YYYYMMDD-HHMMSS.mmm" (UTC of `unixMilliseconds`, "-2", "-3"... when taken), then
// removes the oldest copies of "x<suffix>..." beyond the newest `keep`. Directories set aside are
// never removed. False when nothing could be moved.
bool SetAsideStamped(const std::filesystem::path& path, std::string_view suffix, int64_t unixMilliseconds,
                     std::size_t keep);

// Removes the copies SetAside and SetAsideStamped made of `path` ("x<suffix>..."), directories apart.
void RemoveSetAside(const std::filesystem::path& path, std::string_view suffix);

// Removes the temporary files an interrupted WriteTextFileAtomic of `path` left (".x.tmp-...").
void RemoveStaleTemporaries(const std::filesystem::path& path);

// True when no file is left at `path` (removed, or there was none). Never removes a directory.
bool RemoveFile(const std::filesystem::path& path);

// Makes and removes a probe file in the directory: none when that works, else why not.
std::optional<std::string> ProbeWritable(const std::filesystem::path& directory);

// An exclusive lock on a directory (an flock on a lock file in it), held until the object goes.
// A second process asking for it is refused at once, never made to wait.
class DirectoryLock {
public:
    static constexpr const char* kFileName = ".lock";
    // The lock, or none with `why` set (held by another process, or the lock file cannot be made).
    static std::optional<DirectoryLock> Acquire(const std::filesystem::path& directory, std::string& why);

    DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

private:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
