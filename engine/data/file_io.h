#pragma once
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

// Creates the directory and any missing parents; the directory itself gets `mode` (e.g. 0700),
// also when it already existed. False when it cannot be made or is not a directory.
bool EnsureDirectory(const std::filesystem::path& path, unsigned mode = 0700);

// Moves an unreadable file out of the way: "x" becomes "x<suffix>", replacing an older one.
bool SetAside(const std::filesystem::path& path, std::string_view suffix);

// True when no file is left at `path` (removed, or there was none). Never removes a directory.
bool RemoveFile(const std::filesystem::path& path);

}  // namespace engine
