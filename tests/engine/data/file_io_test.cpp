/*
 * Tests the file helpers against a real temporary directory: atomic writes, directory creation,
 * bounded reads, locking, setting files aside and cleaning up. The failure cases come from real
 * conditions such as a blocked path, a size limit, missing permissions, links and pipes. After a
 * failed write the tests look for two things, that the old content is still there and that the
 * directory listing shows no leftover temporary file. The captured log shows which outcomes are
 * reported and which are silent. Process-wide settings such as the umask are put back before the
 * checks that could end a test early.
 */
#include "engine/data/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/data/log_capture.h"
#include "tests/engine/data/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::ReadTextFile;
using engine::WriteTextFileAtomic;

// Masks off the file type and keeps the permission bits. A failed stat gives 0, which matches none
// of the modes expected here. Links are followed.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sorted, because directory iteration has no fixed order. Names starting with a dot are included,
// so a forgotten temporary file would show up.
std::vector<std::string> Entries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileIo : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
};

TEST_F(FileIo, AtomicWriteReplacesAndSetsTheModeWhateverTheUmask) {
    auto path = dir / "login.dat";
    // With this mask a plain create with 0644 would end up as 0600, so the expected mode proves it
    // is set explicitly.
    mode_t oldMask = ::umask(077);
    // The result is kept and checked after the mask is restored, because a failing ASSERT leaves
    // the function at once.
    bool first = WriteTextFileAtomic(path, "one", 0644);
    ::umask(oldMask);
    ASSERT_TRUE(first);
    EXPECT_EQ(ModeOf(path), 0644u);
    // The length is given because the text contains a zero byte, at which a plain C string would
    // stop. All four bytes must survive the round trip.
    ASSERT_TRUE(WriteTextFileAtomic(path, std::string("tw\0o", 4), 0600));
    EXPECT_EQ(ReadTextFile(path), std::string("tw\0o", 4));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"login.dat"});
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
}

TEST_F(FileIo, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    Put(dir / "blocker", "a file, not a directory");
    fs::create_directory(dir / "occupied");
    Put(dir / "occupied" / "inside", "keep");
    struct Case {
        fs::path target;
        fs::path survivor;  // must be untouched afterwards
        std::string survivorText;
    };
    // Three ways to fail: the parent is a regular file, the parent does not exist, and the target
    // is itself a directory with something in it.
    for (const auto& c : {Case{dir / "blocker" / "x.dat", dir / "blocker", "a file, not a directory"},
                          Case{dir / "missing" / "x.dat", dir / "blocker", "a file, not a directory"},
                          Case{dir / "occupied", dir / "occupied" / "inside", "keep"}}) {
        log.lines.clear();
        EXPECT_FALSE(WriteTextFileAtomic(c.target, "new", 0600)) << c.target;
        EXPECT_EQ(ReadTextFile(c.survivor), c.survivorText) << c.target;
        EXPECT_NE(log.Joined().find(c.target.string()), std::string::npos) << log.Joined();
    }
    // The absent parent "missing" must not have been created along the way.
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"blocker", "occupied"}));
    EXPECT_EQ(Entries(dir / "occupied"), std::vector<std::string>{"inside"});
}

TEST_F(FileIo, WriteCutShortByTheFileSizeLimitKeepsTheOldFile) {
    auto path = dir / "pcd.dat";
    ASSERT_TRUE(WriteTextFileAtomic(path, "old", 0600));
    // The limit makes write() fail with EFBIG once the temporary file is half written.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // write() return an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers just the soft limit. An unprivileged process could not raise a lowered hard limit
    // again.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 4096 bytes against a limit of 16. The limit applies to whatever file this process writes, so
    // it is lifted again before any check can print.
    bool written = WriteTextFileAtomic(path, std::string(4096, 'n'), 0600);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"pcd.dat"});
}

TEST_F(FileIo, UnwritableDirectoryKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    auto path = dir / "locked" / "pcd.dat";
    ASSERT_TRUE(engine::EnsureDirectory(dir / "locked", 0700));
    ASSERT_TRUE(WriteTextFileAtomic(path, "old", 0600));
    // Listing and reading still work, but no entry can be created or renamed. The old file itself
    // stays writable, so a write in place would have succeeded: the refusal shows that the new
    // content goes through a new directory entry.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteTextFileAtomic(path, "new", 0600));
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_EQ(Entries(dir / "locked"), std::vector<std::string>{"pcd.dat"});
}

TEST_F(FileIo, EnsureDirectorySetsTheModeOnlyOnWhatItCreates) {
    fs::create_directory(dir / "given");
    fs::permissions(dir / "given", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    // Two levels are missing, and both must get the requested mode, not just the last.
    auto nested = dir / "given" / "a" / "b";
    mode_t oldMask = ::umask(077);
    bool made = engine::EnsureDirectory(nested, 0750);
    ::umask(oldMask);
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(dir / "given"), 0755u) << "an existing directory is left as it is";
    EXPECT_EQ(ModeOf(dir / "given" / "a"), 0750u);
    EXPECT_EQ(ModeOf(nested), 0750u);
    fs::permissions(nested, fs::perms::all);
    // Asking for 0700 succeeds on an existing directory but does not tighten its 0777.
    ASSERT_TRUE(engine::EnsureDirectory(nested, 0700));
    EXPECT_EQ(ModeOf(nested), 0777u);

    Put(dir / "plain", "x");
    EXPECT_FALSE(engine::EnsureDirectory(dir / "plain", 0700));
    EXPECT_FALSE(engine::EnsureDirectory(dir / "plain" / "sub", 0700));
}

TEST_F(FileIo, PrivateDirectoryIsMadePrivateAndNeverALink) {
    auto own = dir / "own";
    ASSERT_TRUE(engine::EnsurePrivateDirectory(own, 0700));
    EXPECT_EQ(ModeOf(own), 0700u);
    // Unlike EnsureDirectory, the private variant resets the mode of a directory that already
    // exists.
    fs::permissions(own, fs::perms::all);
    ASSERT_TRUE(engine::EnsurePrivateDirectory(own, 0700));
    EXPECT_EQ(ModeOf(own), 0700u) << "its own directory is kept private";

    // The link points to a directory that would pass by itself, so it is refused for being a link.
    fs::create_directory_symlink(own, dir / "link");
    log.lines.clear();
    EXPECT_FALSE(engine::EnsurePrivateDirectory(dir / "link", 0700));
    EXPECT_NE(log.Joined().find("symbolic link"), std::string::npos) << log.Joined();
    Put(dir / "plain", "x");
    EXPECT_FALSE(engine::EnsurePrivateDirectory(dir / "plain", 0700));
}

TEST_F(FileIo, ReadLocalFileTellsMissingFromUnreadable) {
    using Status = engine::LocalFileText::Status;
    Put(dir / "ok", "text");
    Put(dir / "big", std::string(11, 'b'));
    fs::create_directory(dir / "dir");
    fs::create_symlink(dir / "ok", dir / "link");
    fs::create_symlink(dir / "gone", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool followLinks;
        Status status;
        const char* text;
    } cases[] = {
        {"ok", true, Status::Text, "text"},     {"missing", true, Status::Missing, ""},
        {"big", true, Status::Unreadable, ""},  {"dir", true, Status::Unreadable, ""},
        {"link", true, Status::Text, "text"},   {"link", false, Status::Unreadable, ""},
        {"dangling", true, Status::Missing, ""}, {"fifo", true, Status::Unreadable, ""},
    };
    // The limit is 10 bytes and "big" has 11. A dangling link counts as missing because nothing
    // lies behind it, while an intact link is unreadable when links are not followed. The pipe has
    // no writer, so a blocking open would hang here.
    for (const auto& c : cases) {
        log.lines.clear();
        auto read = engine::ReadLocalFile(dir / c.name, 10, c.followLinks);
        EXPECT_EQ(read.status, c.status) << c.name << " " << c.followLinks;
        EXPECT_EQ(read.text, c.text) << c.name;
        // Missing is an ordinary answer and stays out of the log. Unreadable is logged and also
        // described in problem.
        EXPECT_EQ(log.lines.empty(), c.status != Status::Unreadable) << c.name << ": " << log.Joined();
        if (c.status == Status::Unreadable) {
            EXPECT_NE(read.problem.find((dir / c.name).string()), std::string::npos) << "names the path";
        }
    }
}

// The reader every file goes through: a pipe is refused at once instead of waited on, a file past
// the limit without being read.
TEST_F(FileIo, ReadTextFileTakesRegularFilesUpToItsLimitOnly) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    Put(dir / "big", std::string(100, 'b'));
    Put(dir / "fits", std::string(100, 'f'));
    EXPECT_FALSE(ReadTextFile(dir / "fifo"));
    EXPECT_NE(log.Joined().find("not a regular file"), std::string::npos) << log.Joined();
    EXPECT_FALSE(ReadTextFile(dir / "big", 99));
    EXPECT_NE(log.Joined().find("larger than 99 bytes"), std::string::npos) << log.Joined();
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99.
    EXPECT_EQ(ReadTextFile(dir / "fits", 100), std::string(100, 'f'));
}

TEST_F(FileIo, ADirectoryIsLockedForOneHolderAtATime) {
    std::string why;
    auto first = engine::DirectoryLock::Acquire(dir.Path(), why);
    ASSERT_TRUE(first) << why;
    // Another open of the lock file, as another process makes: refused at once.
    auto second = engine::DirectoryLock::Acquire(dir.Path(), why);
    EXPECT_FALSE(second);
    EXPECT_EQ(why, "it is in use by another client");
    // The lock lasts as long as the returned object, so dropping it is what frees the directory.
    first.reset();
    EXPECT_TRUE(engine::DirectoryLock::Acquire(dir.Path(), why)) << "let go with its holder";
}

TEST_F(FileIo, ProbeWritableLeavesNothingBehind) {
    // An empty optional means writable; otherwise it holds a value.
    EXPECT_EQ(engine::ProbeWritable(dir.Path()), std::nullopt);
    EXPECT_TRUE(Entries(dir.Path()).empty());
    EXPECT_NE(engine::ProbeWritable(dir / "missing"), std::nullopt);
}

TEST_F(FileIo, SetAsideReplacesAnOlderSetAsideFile) {
    auto path = dir / "pcd.dat";
    Put(path, "second");
    Put(dir / "pcd.dat.unreadable", "first");
    ASSERT_TRUE(engine::SetAside(path, ".unreadable"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadTextFile(dir / "pcd.dat.unreadable"), "second");
    EXPECT_FALSE(engine::SetAside(path, ".unreadable"));  // nothing left to move
}

TEST_F(FileIo, SetAsideKeepsStampedCopiesAndPrunesTheOldest) {
    auto path = dir / "pcd.dat";
    Put(dir / "pcd.dat.unreadable", "legacy");
    const int64_t t0 = 1767323045678;  // 2026-01-02 03:04:05.678 UTC
    for (int i = 0; i < 4; ++i) {
        Put(path, "copy " + std::to_string(i));
        // Integer division pairs the copies: 0 and 1 share one stamp, 2 and 3 the next second. The
        // second of a pair gets the suffix -2. With three kept, the unstamped legacy file and copy
        // 0 are the ones dropped.
        ASSERT_TRUE(engine::SetAsideStamped(path, ".unreadable", t0 + (i / 2) * 1000, 3));
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"pcd.dat.unreadable-20260102-030405.678-2",
                                                              "pcd.dat.unreadable-20260102-030406.678",
                                                              "pcd.dat.unreadable-20260102-030406.678-2"}));
    EXPECT_EQ(ReadTextFile(dir / "pcd.dat.unreadable-20260102-030406.678-2"), "copy 3");
    EXPECT_FALSE(engine::SetAsideStamped(path, ".unreadable", t0, 3));  // nothing left to move
    // Many copies in one millisecond still come out in order, the newest kept.
    for (int i = 4; i < 15; ++i) {
        Put(path, "copy " + std::to_string(i));
        // Eleven copies share this stamp: the first has no suffix, the rest run from -2 to -11.
        // Pruning has to compare the suffixes as numbers, since as text -9 sorts after -11, as the
        // listing below shows.
        ASSERT_TRUE(engine::SetAsideStamped(path, ".unreadable", t0 + 2000, 3));
    }
    EXPECT_EQ(ReadTextFile(dir / "pcd.dat.unreadable-20260102-030407.678-11"), "copy 14");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"pcd.dat.unreadable-20260102-030407.678-10",
                                                              "pcd.dat.unreadable-20260102-030407.678-11",
                                                              "pcd.dat.unreadable-20260102-030407.678-9"}));

    Put(dir / ".pcd.dat.tmp-abc123", "left by a crash");
    Put(dir / ".pcd.dat.tmp-", "also");
    Put(dir / ".pld.dat.tmp-abc123", "another name's");
    // Matches on the full file name, even when nothing follows "tmp-", so the temporary of pld.dat
    // stays.
    engine::RemoveStaleTemporaries(path);
    engine::RemoveSetAside(path, ".unreadable");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{".pld.dat.tmp-abc123"});
}

TEST_F(FileIo, RemoveFileAndReadTextFileEdges) {
    auto path = dir / "x";
    Put(path, "");
    EXPECT_EQ(ReadTextFile(path), "");  // empty is a value, not a failure
    EXPECT_TRUE(engine::RemoveFile(path));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(engine::RemoveFile(path));  // already gone
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
    EXPECT_FALSE(ReadTextFile(path));  // missing: none, and not logged
    EXPECT_TRUE(log.lines.empty()) << log.Joined();

    fs::create_directory(dir / "d");
    // Refused even though the directory is empty, a case in which std::filesystem::remove would
    // delete it.
    EXPECT_FALSE(engine::RemoveFile(dir / "d"));
    EXPECT_TRUE(fs::is_directory(dir / "d"));
    EXPECT_FALSE(ReadTextFile(dir / "d"));
}

}  // namespace
