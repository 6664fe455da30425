/*
 * Does whole-file reads, atomic replacement, set-aside copies and directory locking on POSIX
 * calls, reporting trouble through return values. Reads go through one opener that checks the
 * descriptor it got, then a loop that holds to the same size limit. Writes go to a temporary
 * beside the target and reach its name by rename. Set-aside copies carry their age in their names,
 * and pruning and cleanup find them again by name prefix. The functions share no state in memory;
 * what lasts between calls is on disk, or in the descriptor a DirectoryLock owns.
 */
#include "engine/data/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Takes the error number by value, so callers hand over errno before the string building and
// logging here can change it.
void LogFailure(std::string_view what, const std::filesystem::path& path, int error) {
    Log::Error(std::string(what) + " " + path.string() + ": " + ErrorText(error));
}

// write may accept only part of the text: if it takes 4 of 10 bytes, the next round offers the
// remaining 6. On false, errno still holds the cause for the caller to report.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal arrived before anything was written; the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A bare name such as "x" has an empty parent path, which cannot be opened as a directory, so "."
// stands in for it.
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

// Opens for reading without blocking on a pipe or device; -1 with `status` set otherwise.
int OpenLocal(const std::filesystem::path& path, std::size_t maxBytes, bool followLinks,
              LocalFileText::Status& status, std::string& problem) {
    using Status = LocalFileText::Status;
    // O_NONBLOCK makes opening a pipe with no writer return at once instead of waiting, and
    // O_NOCTTY keeps a terminal from becoming the controlling one. Both matter because the file's
    // type is checked only after the open.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        int error = errno;
        // Absence is an ordinary answer, so it is neither logged nor described in `problem`.
        if (error == ENOENT) {
            status = Status::Missing;
        } else {
            status = Status::Unreadable;
            if (error == ELOOP && !followLinks)
                problem = "refused " + path.string() + ": it is a symbolic link";
            else
                problem = "cannot open " + path.string() + ": " + ErrorText(error);
            Log::Error(problem);
        }
        return -1;
    }
    struct stat info {};
    // Inspects the open descriptor, not the path, so the answers hold for the very file that will
    // be read even if the name is given to another one meanwhile.
    if (::fstat(fd, &info) != 0)
        problem = "cannot inspect " + path.string() + ": " + ErrorText(errno);
    else if (!S_ISREG(info.st_mode))
        problem = "not a regular file: " + path.string();
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        problem = "larger than " + std::to_string(maxBytes) + " bytes: " + path.string();
    // A non-empty `problem` is what marks failure here, so callers must pass it in empty.
    if (!problem.empty()) {
        Log::Error(problem);
        ::close(fd);
        status = Status::Unreadable;
        return -1;
    }
    status = Status::Text;
    return fd;
}

// Reads to the end into `text`; false (logged) on a read error or beyond `maxBytes`.
bool ReadAll(int fd, const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
             std::string& problem) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = "cannot read " + path.string() + ": " + ErrorText(errno);
            Log::Error(problem);
            return false;
        }
        // `text` starts empty and never grows past `maxBytes`, so the subtraction cannot wrap.
        // With a limit of 10 and 8 bytes held, a read of 2 is taken and a read of 3 is refused.
        if (static_cast<std::size_t>(n) > maxBytes - text.size()) {  // it grew since it was measured
            problem = "larger than " + std::to_string(maxBytes) + " bytes: " + path.string();
            Log::Error(problem);
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Fields are zero-padded to fixed widths, so for four-digit years the order of the texts is the
// order of the times. SetAsideStamped relies on this to sort copies by age.
std::string Stamp(int64_t unixMilliseconds) {
    int64_t millis = unixMilliseconds % 1000;
    std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    // Division truncates toward zero, so times before 1970 need a borrow: -1 gives millis -1 and
    // seconds 0, which become 999 and -1.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc {};
    ::gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d.%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Names in the directory of `path` that start with `prefix`, oldest stamp first.
std::vector<std::string> NamesStartingWith(const std::filesystem::path& directory, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep iteration from throwing on a directory that cannot be read; an
    // error ends the loop, and the names gathered so far are returned.
    for (auto it = std::filesystem::directory_iterator(directory, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a file or link, never a directory; quiet when it is already gone.
void RemoveEntry(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at the link itself, so a link to a directory is unlinked like a file and its
    // target is left alone.
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) LogFailure("cannot remove", path, errno);
}

}  // namespace

LocalFileText ReadLocalFile(const std::filesystem::path& path, std::size_t maxBytes, bool followLinks) {
    LocalFileText result;
    int fd = OpenLocal(path, maxBytes, followLinks, result.status, result.problem);
    if (fd < 0) return result;
    // Part of the file may already be in `text` when a read fails; it is cleared so that no caller
    // takes a fragment for the whole.
    if (!ReadAll(fd, path, maxBytes, result.text, result.problem)) {
        result.status = LocalFileText::Status::Unreadable;
        result.text.clear();
    }
    ::close(fd);
    return result;
}

// Runs the same open and checks as ReadLocalFile, logging included, then closes at once. A later
// read can still fail if the file changes in between.
LocalFileText::Status ProbeLocalFile(const std::filesystem::path& path, std::size_t maxBytes, bool followLinks) {
    LocalFileText::Status status = LocalFileText::Status::Missing;
    std::string problem;
    int fd = OpenLocal(path, maxBytes, followLinks, status, problem);
    if (fd >= 0) ::close(fd);
    return status;
}

// An empty file gives an empty string, not none.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    auto read = ReadLocalFile(path, maxBytes);
    if (read.status != LocalFileText::Status::Text) return std::nullopt;
    return std::move(read.text);
}

bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text, unsigned mode) {
    auto directory = DirectoryOf(path);
    // The temporary must share the target's directory because rename cannot cross file systems.
    // mkostemp replaces the X's in this string, so afterwards it holds the real name.
    // RemoveStaleTemporaries looks for the same ".<name>.tmp-" prefix; change both together.
    std::string temp = (directory / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogFailure("cannot create a temporary file for", path, errno);
        return false;
    }
    // Shared exit for failures before the rename succeeds: closes the descriptor if still open,
    // removes the temporary and leaves the target untouched. `error` is an argument so that close
    // and unlink cannot overwrite it.
    auto fail = [&](std::string_view what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        LogFailure(what, path, error);
        return false;
    };
    // fchmod ignores the umask, and it runs before any text is written, so the content never sits
    // under a different mode.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("cannot set the mode of", errno);
    if (!WriteAll(fd, text)) return fail("cannot write", errno);
    // The data must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content.
    if (::fsync(fd) != 0) return fail("cannot sync", errno);
    int closed = ::close(fd);
    // Marks the descriptor as gone even when close reported an error, so `fail` does not close a
    // number that may by then belong to another file.
    fd = -1;
    if (closed != 0) return fail("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
    // The new file is in place; a directory that will not sync is worth a note, not a failure.
    if (!SyncDirectory(directory)) Log::Warning("cannot sync the directory of " + path.string());
    return true;
}

bool EnsureDirectory(const std::filesystem::path& path, unsigned mode) {
    // The missing directories, innermost first; what exists already keeps its mode.
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (auto at = path; !at.empty(); at = at.parent_path()) {
        // Stops at the nearest existing ancestor, or at the root, which is its own parent; a
        // relative path ends when its parent becomes empty.
        if (std::filesystem::exists(at, error) || at == at.parent_path()) break;
        missing.push_back(at);
    }
    // Walks outermost first, since mkdir needs the parent to exist.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), static_cast<mode_t>(mode)) != 0) {
            // The directory may have appeared since the check, or a trailing slash may have listed
            // it twice ("a/b/" and "a/b"). It then keeps its mode.
            if (errno == EEXIST) continue;
            LogFailure("cannot create directory", *it, errno);
            return false;
        }
        if (::chmod(it->c_str(), static_cast<mode_t>(mode)) != 0) {  // the umask may have narrowed it
            LogFailure("cannot set the mode of", *it, errno);
            return false;
        }
    }
    // Catches what the loops let through, such as a plain file already standing at `path`.
    if (!std::filesystem::is_directory(path, error)) {
        Log::Error("not a directory: " + path.string());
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

// Picks a free stamped name, renames `path` to it, and only then prunes, so a failed move costs no
// older copy.
bool SetAsideStamped(const std::filesystem::path& path, std::string_view suffix, int64_t unixMilliseconds,
                     std::size_t keep) {
    auto directory = DirectoryOf(path);
    std::string prefix = path.filename().string() + std::string(suffix);
    std::string stamp = Stamp(unixMilliseconds);
    // Copies by age: the stamp, then the number that tells apart copies of one millisecond ("-2",
    // "-3"...); an unstamped or odd name counts as oldest.
    auto age = [&](const std::string& name) {
        std::string rest = name.substr(prefix.size());
        // The shortest stamped rest is "-" plus the stamp; anything shorter gets an empty stamp,
        // which sorts before every real one.
        if (rest.size() < stamp.size() + 1 || rest[0] != '-') return std::pair<std::string, long>{"", 0};
        std::string when = rest.substr(1, stamp.size());
        std::string count = rest.substr(1 + stamp.size());
        long n = 1;
        // A bare stamp counts as 1 and "-3" as 3. Comparing numbers, not text, puts "-10" after
        // "-2". A tail without the dash counts as 0.
        if (!count.empty()) n = count[0] == '-' ? std::strtol(count.c_str() + 1, nullptr, 10) : 0;
        return std::pair{when, n};
    };
    struct stat info {};
    std::vector<std::pair<std::pair<std::string, long>, std::string>> copies;
    long taken = 0;  // the highest number of a copy with this stamp
    for (auto& name : NamesStartingWith(directory, prefix)) {
        auto key = age(name);
        // Directories count here too, since they also occupy a name, though they are kept out of
        // `copies` below.
        if (key.first == stamp) taken = std::max(taken, key.second);
        if (::lstat((directory / name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) copies.emplace_back(key, name);
    }
    // With no copy of this stamp the name has no number; after the bare one `taken` is 1 and the
    // next is "-2".
    std::string name = prefix + "-" + stamp + (taken > 0 ? "-" + std::to_string(taken + 1) : "");
    auto target = directory / name;
    if (::lstat(target.c_str(), &info) == 0) {  // something odd holds the name: never replace it
        Log::Error("cannot set aside " + path.string() + ": " + name + " exists");
        return false;
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        LogFailure("cannot set aside", path, errno);
        return false;
    }
    Log::Warning("set aside " + path.string() + " as " + name);
    // Copies beyond the newest `keep` go, oldest first; directories are left where they are.
    if (::lstat(target.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) copies.emplace_back(age(name), name);
    std::sort(copies.begin(), copies.end());
    // With 5 copies and `keep` 3, indexes 0 and 1 go. Adding to `i` avoids subtracting `keep` from
    // a smaller size. A `keep` of 0 removes the copy just made as well.
    for (std::size_t i = 0; i + keep < copies.size(); ++i) RemoveEntry(directory / copies[i].second);
    return true;
}

void RemoveSetAside(const std::filesystem::path& path, std::string_view suffix) {
    auto directory = DirectoryOf(path);
    for (auto& name : NamesStartingWith(directory, path.filename().string() + std::string(suffix)))
        RemoveEntry(directory / name);
}

// Goes by name alone and cannot tell an abandoned temporary from one still being written, so call
// it only while no write of `path` is under way.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
    auto directory = DirectoryOf(path);
    for (auto& name : NamesStartingWith(directory, "." + path.filename().string() + ".tmp-"))
        RemoveEntry(directory / name);
}

// Makes only the last component; unlike EnsureDirectory, it fails when the parent is missing.
bool EnsurePrivateDirectory(const std::filesystem::path& path, unsigned mode) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            LogFailure("cannot inspect", path, errno);
            return false;
        }
        // EEXIST is accepted because someone else may have made the entry since the lstat; the
        // second lstat below then judges whatever is there.
        if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            LogFailure("cannot create directory", path, errno);
            return false;
        }
        if (::lstat(path.c_str(), &info) != 0) {
            LogFailure("cannot inspect", path, errno);
            return false;
        }
    }
    if (S_ISLNK(info.st_mode)) {
        Log::Error("refused " + path.string() + ": it is a symbolic link, not a private directory");
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        Log::Error("not a directory: " + path.string());
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        Log::Error("refused " + path.string() + ": it belongs to another user");
        return false;
    }
    // Compares the set-id and sticky bits as well as the permissions. This also corrects a
    // directory made just above whose mode the umask narrowed.
    if ((info.st_mode & 07777) != mode && ::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) {
        LogFailure("cannot set the mode of", path, errno);
        return false;
    }
    return true;
}

bool RemoveFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    LogFailure("cannot remove", path, errno);
    return false;
}

// Writes real bytes because creating a file can succeed where storing data in it fails, as on a
// full disk.
std::optional<std::string> ProbeWritable(const std::filesystem::path& directory) {
    std::string probe = (directory / ".write-probe-XXXXXX").string();
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return "cannot write in it: " + ErrorText(errno);
    bool written = WriteAll(fd, "probe");
    // Saved before close and unlink, either of which may change errno.
    int error = errno;
    ::close(fd);
    bool removed = ::unlink(probe.c_str()) == 0;
    if (!written) return "cannot write in it: " + ErrorText(error);
    if (!removed) return "cannot remove a file from it: " + ErrorText(errno);
    return std::nullopt;
}

// The lock belongs to this open of the file, so a second Acquire in the same process is refused
// too. The file itself stays behind; its presence does not mean the directory is locked.
std::optional<DirectoryLock> DirectoryLock::Acquire(const std::filesystem::path& directory,
                                                    std::string& why) {
    auto path = directory / kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = "cannot make its lock file: " + ErrorText(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        why = error == EWOULDBLOCK ? "it is in use by another client" : "cannot lock it: " + ErrorText(error);
        return std::nullopt;
    }
    return DirectoryLock(fd);
}

// Releases the lock held so far before taking over the other's, and leaves the source at -1 so its
// destructor closes nothing. Without the self check, a self-move would close the descriptor and
// keep its number.
DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets the lock go
}

}  // namespace engine
