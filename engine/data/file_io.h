#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file helpers for the private data directory. None of them throws; failures are logged
// with the path and returned as false / none.

namespace engine {

// The whole file; none when it is missing or cannot be read (only the latter is logged).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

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
};

// Reads a regular file of at most `maxBytes` without ever blocking on a device or pipe. With
// `followLinks` false a symbolic link at `path` is refused as unreadable.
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

}  // namespace engine
