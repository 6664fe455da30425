/*
 * Runs LoadSaveManager against real files below a temporary directory. Records are saved as JSON
 * in the data directory, with the login record "pcd.dat" in its "protected" subdirectory, and a
 * load gives back a record or nothing. The tests often write broken files, leftovers or links
 * straight to disk, call the store, and then inspect names, contents, modes and log lines. A
 * recurring rule is that a file which cannot be read is renamed to an ".unreadable" copy and not
 * overwritten. Settings and the device clock are shared by the whole process, so the fixture
 * restores both after each test.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/device_clock.h"
#include "engine/core/settings.h"
#include "engine/data/file_io.h"
#include "game/core/load_save_manager.h"
#include "game/player/player_records.h"
#include "tests/engine/data/log_capture.h"
#include "tests/engine/data/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Permission bits of a path, with links followed. A path that cannot be examined gives 0, which
// fails a comparison with 0600 or 0700 and so also exposes a missing file.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    // The mask drops the file type: a regular file with st_mode 0100600 leaves 0600.
    return info.st_mode & 0777;
}

// The placeholder keeps a missing file distinct from an empty one, which one of the unreadable
// inputs below is.
std::string TextOf(const fs::path& path) { return engine::ReadTextFile(path).value_or("(none)"); }

// Replaces what the file held, but creates no directories, so the parent must exist already. The
// temporary stream closes at the end of the statement, so the text is on disk before the next
// call.
void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Names in a directory that start with `prefix`, sorted.
std::vector<std::string> Named(const fs::path& directory, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error argument, a missing directory gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name. An empty
        // prefix matches every name, and the tests use that to list a whole directory.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified. Sorted, copies with distinct time stamps run from oldest to
    // newest, so front() and back() have a meaning.
    std::sort(names.begin(), names.end());
    return names;
}

// A small record with a text that can be unset.
struct Note {
    std::optional<std::string> text;
    int32_t count = 0;
    // The fields appear in the JSON in the order given here, which the exact text comparison below
    // relies on.
    ENGINE_RECORD(Note, text, count)
};

// Gives each test its own directory, log capture and app. They are constructed before SetUp runs
// and destroyed in reverse order, so the directory outlives the app. The store pointer is not
// deleted by the fixture.
class LoadSaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Reset({});
        // Only the setting is made here. The directory itself stays absent, so a test can see
        // whether the store creates it.
        engine::Settings::Set("dataDir", (dir / "data").string());
        store = engine::GameObject::Create("store")->AddComponent<LoadSaveManager>();
    }
    void TearDown() override {
        engine::Settings::Reset({});
        // Tests that set a fixed time would otherwise pass it on to the tests that run after them.
        engine::DeviceClock::UseSystemClock();
    }
    fs::path Data() const { return dir / "data"; }
    fs::path Protected() const { return dir / "data" / "protected"; }

    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
    engine::App app;
    LoadSaveManager* store = nullptr;
};

// A missing file is an ordinary state: loading and deleting it give no record, no directory and no
// log line.
TEST_F(LoadSaveManagerTest, FirstStartLoadsNoneAndCreatesNothing) {
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
    EXPECT_FALSE(store->Load<PlayerCredentials>("pcd.dat"));
    EXPECT_FALSE(fs::exists(dir / "data"));
    store->Delete("pld.dat");
    store->Delete("pcd.dat");
    EXPECT_FALSE(fs::exists(dir / "data")) << "deleting what is not there creates nothing";
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
}

TEST_F(LoadSaveManagerTest, SaveWritesTheRecordAndLoadReadsItBack) {
    Note note;
    note.count = 7;
    store->Save("wsd.dat", note);
    // An unset text is written as null and its key is not left out.
    EXPECT_EQ(TextOf(Data() / "wsd.dat"), R"({"text":null,"count":7})");
    auto back = store->Load<Note>("wsd.dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 7);
    EXPECT_FALSE(back->text) << "null stays no value";

    // An empty text is a value of its own and must come back as one, not as unset.
    note.text = "";
    note.count = 8;
    store->Save("wsd.dat", note);
    EXPECT_EQ(TextOf(Data() / "wsd.dat"), R"({"text":"","count":8})") << "the second save replaces the first";
    EXPECT_EQ(store->Load<Note>("wsd.dat")->text, "");
    store->Delete("wsd.dat");
    EXPECT_FALSE(store->Load<Note>("wsd.dat"));
    // An empty listing also shows that the two saves and loads left no temporary or set-aside
    // file.
    EXPECT_EQ(Named(Data(), ""), std::vector<std::string>{});
}

// The login record goes to the protected subdirectory, readable by its owner alone. The data
// directory is 0700 as well here because the store had to create it.
TEST_F(LoadSaveManagerTest, LoginRecordIsPrivateToTheUser) {
    PlayerCredentials credentials;
    credentials.jwtToken = "token";
    store->Save("pcd.dat", credentials);
    fs::path file = dir / "data" / "protected" / "pcd.dat";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "data" / "pcd.dat"));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(file.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(dir / "data"), 0700u);
    EXPECT_EQ(store->Load<PlayerCredentials>("pcd.dat")->jwtToken, "token");
    store->Delete("pcd.dat");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(LoadSaveManagerTest, UnreadableFilesAreSetAsideAndLoadAsNone) {
    // A fixed time makes the stamp in the copy's name predictable for the last check.
    engine::DeviceClock::Set(1767323045678);  // 2026-01-02 03:04:05.678 UTC
    // The first three inputs are not complete JSON. The last two are valid JSON, but an array and
    // a string are not the object a record needs.
    for (const char* text : {"", "{\"sessions\":4", "not json", "[1,2,3]", "\"text\""}) {
        fs::create_directories(Data());
        Put(Data() / "pld.dat", text);
        EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat")) << text;
        EXPECT_FALSE(fs::exists(Data() / "pld.dat")) << text;
        auto copies = Named(Data(), "pld.dat.unreadable");
        ASSERT_FALSE(copies.empty());
        // The newest copy belongs to this pass, since the clock moves on by one second each time.
        // Its text must be unchanged.
        EXPECT_EQ(TextOf(Data() / copies.back()), text);
        EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat")) << "then it is a first start";
        engine::DeviceClock::Advance(1000);
    }
    // The five inputs make exactly the five copies the store keeps, so the first is still here. A
    // sixth input would push it out and this check would see the second stamp.
    EXPECT_EQ(Named(Data(), "pld.dat.unreadable").front(), "pld.dat.unreadable-20260102-030405.678");
}

// One field beyond the range of any number is that field's problem, not the file's.
TEST_F(LoadSaveManagerTest, NumberBeyondRangeKeepsTheRestOfTheFile) {
    fs::create_directories(Data());
    // 1e400 is beyond the largest double, about 1.8e308, yet the surrounding JSON is well formed.
    Put(Data() / "pld.dat", R"({"soundOn":false,"sessions":1e400,"lastLevelPlayed":"world_1"})");
    auto data = store->Load<PlayerLocalData>("pld.dat");
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->soundOn);
    // The field that cannot be read is 0 while its neighbours keep their values from the file.
    EXPECT_EQ(data->sessions, 0);
    EXPECT_EQ(data->lastLevelPlayed, "world_1");
    EXPECT_TRUE(fs::exists(Data() / "pld.dat"));
    EXPECT_NE(log.Joined().find("PlayerLocalData.sessions: integer out of range"), std::string::npos) << log.Joined();
}

TEST_F(LoadSaveManagerTest, SetAsideCopiesAreKeptFiveNewestPerFile) {
    fs::create_directories(Data());
    engine::DeviceClock::Set(1767323045678);
    // Passes 0 and 1 share the first stamp, 2 and 3 the next, 4 and 5 the third, and 6 has the
    // last alone. Keeping five drops exactly the oldest pair.
    for (int i = 0; i < 7; ++i) {
        Put(Data() / "pld.dat", "broken " + std::to_string(i));
        Put(Data() / "wsd.dat", "broken");
        EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
        // This file is loaded once only, so it has one copy, which must survive the pruning of the
        // other file's copies.
        if (i == 0) {
            EXPECT_FALSE(store->Load<Note>("wsd.dat"));
        }
        if (i % 2) engine::DeviceClock::Advance(60'000);  // pairs share a stamp and both are kept
    }
    auto copies = Named(Data(), "pld.dat.unreadable");
    ASSERT_EQ(copies.size(), 5u);
    std::vector<std::string> texts;
    // Contents are compared instead of names, because the order of two copies with the same stamp
    // is not what is tested.
    for (const auto& name : copies) texts.push_back(TextOf(Data() / name));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"broken 2", "broken 3", "broken 4", "broken 5", "broken 6"}));
    EXPECT_EQ(Named(Data(), "wsd.dat.unreadable").size(), 1u) << "each file keeps its own copies";
}

// Save, load and delete must each clear the temporary files of the name they work on, in both
// directories. A leftover can hold a login token, so it must not stay behind.
TEST_F(LoadSaveManagerTest, LeftoversOfAnInterruptedSaveAreRemoved) {
    struct Case {
        const char* label;
        std::function<void(LoadSaveManager&)> operation;
        fs::path directory;
        const char* name;
    };
    const Case cases[] = {
        {"save", [](LoadSaveManager& s) { s.Save("pld.dat", PlayerLocalData{}); }, Data(), "pld.dat"},
        {"load", [](LoadSaveManager& s) { s.Load<PlayerLocalData>("pld.dat"); }, Data(), "pld.dat"},
        {"delete", [](LoadSaveManager& s) { s.Delete("pld.dat"); }, Data(), "pld.dat"},
        {"save login", [](LoadSaveManager& s) { s.Save("pcd.dat", PlayerCredentials{}); }, Protected(), "pcd.dat"},
        {"load login", [](LoadSaveManager& s) { s.Load<PlayerCredentials>("pcd.dat"); }, Protected(), "pcd.dat"},
        {"delete login", [](LoadSaveManager& s) { s.Delete("pcd.dat"); }, Protected(), "pcd.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        store->Save(c.name, Note{});  // makes both directories as the store does
        store->Save("pcd.dat", PlayerCredentials{});
        // A temporary file is named with a dot, the file's name, ".tmp-" and six characters. The
        // store must find it by that pattern, as the random part is unknown to it.
        Put(c.directory / ("." + std::string(c.name) + ".tmp-a1B2c3"), R"({"jwtToken":"bearer-secret"})");
        Put(c.directory / ("." + std::string(c.name) + ".tmp-Zz9yX8"), "half");
        Put(Data() / ".wsd.dat.tmp-q1w2e3", "another file's");
        c.operation(*store);
        // The leading dot limits the listing to temporary files, so the record itself does not
        // count.
        EXPECT_EQ(Named(c.directory, "." + std::string(c.name)), std::vector<std::string>{});
        EXPECT_EQ(Named(Data(), ".wsd.dat.tmp-").size(), 1u) << "only the leftovers of that name";
    }
}

TEST_F(LoadSaveManagerTest, DeletingTheLoginRecordRemovesItsSetAsideCopies) {
    fs::create_directories(Protected());
    ::chmod(Protected().c_str(), 0700);
    // The closing brace is missing, so the load below sets the file aside with its token still
    // inside.
    Put(Protected() / "pcd.dat", R"({"jwtToken":"bearer-secret")");
    EXPECT_FALSE(store->Load<PlayerCredentials>("pcd.dat"));
    Put(Protected() / "pcd.dat.unreadable", "an older copy");
    // One copy comes from the load and one was written without a stamp. The record itself has been
    // renamed and adds nothing.
    ASSERT_EQ(Named(Protected(), "pcd.dat").size(), 2u);
    store->Save("pcd.dat", PlayerCredentials{});
    store->Delete("pcd.dat");
    EXPECT_EQ(Named(Protected(), ""), std::vector<std::string>{});

    fs::create_directories(Data());
    Put(Data() / "pld.dat", "broken");
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
    // Deleting an ordinary record leaves its set-aside copy alone, unlike the login record.
    store->Delete("pld.dat");
    EXPECT_EQ(Named(Data(), "pld.dat.unreadable").size(), 1u) << "other files keep theirs";
}

TEST_F(LoadSaveManagerTest, AGivenDataDirectoryKeepsItsMode) {
    fs::create_directories(Data());
    ::chmod(Data().c_str(), 0755);
    // Directories that already exist keep their mode, but the files and the protected directory
    // that the store creates are still private.
    store->Save("pld.dat", PlayerLocalData{});
    store->Save("pcd.dat", PlayerCredentials{});
    EXPECT_EQ(ModeOf(Data()), 0755u);
    EXPECT_EQ(ModeOf(Protected()), 0700u) << "the store's own directory is private";
    EXPECT_EQ(ModeOf(Data() / "pld.dat"), 0600u);
    EXPECT_EQ(ModeOf(Protected() / "pcd.dat"), 0600u);
}

TEST_F(LoadSaveManagerTest, SymbolicLinksForTheLoginRecordAreRefused) {
    fs::create_directories(dir / "elsewhere");
    Put(dir / "elsewhere" / "pcd.dat", R"({"jwtToken":"someone else's"})");
    fs::create_directories(Data());
    // The whole protected directory is a link here, so following it would read, replace or delete
    // a file outside the data directory.
    fs::create_directory_symlink(dir / "elsewhere", Protected());
    PlayerCredentials credentials;
    credentials.jwtToken = "mine";
    store->Save("pcd.dat", credentials);
    EXPECT_FALSE(store->Load<PlayerCredentials>("pcd.dat"));
    store->Delete("pcd.dat");
    EXPECT_EQ(TextOf(dir / "elsewhere" / "pcd.dat"), R"({"jwtToken":"someone else's"})");
    EXPECT_EQ(Named(dir / "elsewhere", ""), std::vector<std::string>{"pcd.dat"});
    EXPECT_NE(log.Joined().find("symbolic link"), std::string::npos) << log.Joined();

    // A link in place of the record itself is never followed: it is set aside like any unreadable file.
    fs::remove(Protected());
    // Removing the link left its target in place. Now the directory is real and only the file in
    // it is a link.
    fs::create_directory(Protected());
    fs::create_symlink(dir / "elsewhere" / "pcd.dat", Protected() / "pcd.dat");
    // Clears the earlier message, so the next search can match only what this load logs.
    log.lines.clear();
    EXPECT_FALSE(store->Load<PlayerCredentials>("pcd.dat"));
    EXPECT_NE(log.Joined().find("symbolic link"), std::string::npos) << log.Joined();
    // The load has moved the link out of the way, so the save creates a regular file under the
    // free name.
    store->Save("pcd.dat", credentials);
    EXPECT_FALSE(fs::is_symlink(Protected() / "pcd.dat"));
    EXPECT_EQ(store->Load<PlayerCredentials>("pcd.dat")->jwtToken, "mine");
    EXPECT_EQ(TextOf(dir / "elsewhere" / "pcd.dat"), R"({"jwtToken":"someone else's"})");
}

TEST_F(LoadSaveManagerTest, FileThatCannotBeOpenedIsSetAsideNotReplaced) {
    fs::create_directories(Data() / "pld.dat");  // a directory where the file should be
    Put(Data() / "pld.dat" / "inside", "keep");
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
    auto copies = Named(Data(), "pld.dat.unreadable");
    ASSERT_EQ(copies.size(), 1u);
    // The rename moves the directory as a whole, contents included.
    EXPECT_EQ(TextOf(Data() / copies[0] / "inside"), "keep");
    store->Save("pld.dat", PlayerLocalData{});
    EXPECT_TRUE(store->Load<PlayerLocalData>("pld.dat"));

    if (::geteuid() != 0) {  // permissions do not bind the superuser
        ::chmod((Data() / "pld.dat").c_str(), 0);
        // Mode 0 blocks reading, but a rename needs permission on the parent directory only, so
        // the file can still be set aside.
        EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
        EXPECT_EQ(Named(Data(), "pld.dat.unreadable").size(), 2u);
    }
}

TEST_F(LoadSaveManagerTest, FileThatCanNeitherBeReadNorSetAsideIsNeverSavedOver) {
    // The set-aside name would be longer than a file name may be, so the rename fails.
    const std::string name(240, 'n');
    // The 240 characters fit the usual limit of 255. Adding ".unreadable-" and a 19-character
    // stamp makes 271, which does not.
    fs::create_directories(Data() / name);
    Put(Data() / name / "inside", "keep");
    EXPECT_FALSE(store->Load<Note>(name));
    // The second round shows that the refusal lasts and is logged anew, since the log is emptied
    // before each save.
    for (int i = 0; i < 2; ++i) {
        log.lines.clear();
        store->Save(name, Note{});
        EXPECT_EQ(TextOf(Data() / name / "inside"), "keep");
        EXPECT_NE(log.Joined().find("not saved"), std::string::npos) << "every refused save says why: " << log.Joined();
    }
}

TEST_F(LoadSaveManagerTest, FilesOverTheSizeLimitAreUnreadable) {
    fs::create_directories(Data());
    const std::string record = R"({"sessions":5})";
    // Trailing spaces are valid in JSON, so padding brings the file to exactly the limit without
    // changing the record. One more space then makes size the only reason for the refusal.
    std::string atLimit = record + std::string(LoadSaveManager::kMaxFileBytes - record.size(), ' ');
    Put(Data() / "pld.dat", atLimit);
    ASSERT_TRUE(store->Load<PlayerLocalData>("pld.dat"));
    Put(Data() / "pld.dat", atLimit + " ");
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
    EXPECT_FALSE(fs::exists(Data() / "pld.dat"));
    EXPECT_EQ(Named(Data(), "pld.dat.unreadable").size(), 1u);
}

TEST_F(LoadSaveManagerTest, NamesThatCouldLeaveTheDirectoryAreRefused) {
    PlayerLocalData data;
    // Covers a step upwards, a subdirectory, the parent itself, an empty name and an absolute
    // path. Joining an absolute path to a directory would discard the directory altogether.
    for (const char* name : {"../escape.dat", "sub/x.dat", "..", "", "/etc/x.dat"}) {
        store->Save(name, data);
        EXPECT_FALSE(store->Load<PlayerLocalData>(name)) << name;
        EXPECT_FALSE(store->PathOf(name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "escape.dat"));
}

TEST_F(LoadSaveManagerTest, WithoutADataDirectoryNothingIsStored) {
    engine::Settings::Reset({});
    store->Save("pld.dat", PlayerLocalData{});
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
    // Without a base directory, a plain name would resolve against the working directory, so that
    // is where a stray file would appear.
    EXPECT_FALSE(fs::exists("pld.dat"));
}

TEST_F(LoadSaveManagerTest, DirectoryThatCannotBeMadeStoresNothing) {
    // No directory can be created below a regular file, whatever the user's permissions.
    std::ofstream(dir / "plain") << "a file";  // a regular file where the directory should be
    engine::Settings::Set("dataDir", (dir / "plain" / "data").string());
    store->Save("pld.dat", PlayerLocalData{});
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
}

// A file-size limit fails the write even for root, whom permission bits do not stop.
TEST_F(LoadSaveManagerTest, FailedWriteKeepsTheOldFile) {
    PlayerLocalData small;
    small.sessions = 1;
    store->Save("pld.dat", small);
    std::string before = TextOf(dir / "data" / "pld.dat");

    PlayerLocalData big = small;
    // The record is now over 64 KiB, far above the 4096 bytes allowed below, so the write must
    // fail.
    big.lastLevelPlayed.assign(64 * 1024, 'w');
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write returns an error that the
    // store can handle.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard limit
    // again, and the restore after the save would fail.
    struct rlimit limited = old;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    store->Save("pld.dat", big);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    // The old record must be unchanged byte for byte, which rules out a file that was truncated or
    // partly overwritten.
    EXPECT_EQ(TextOf(dir / "data" / "pld.dat"), before);
    EXPECT_EQ(store->Load<PlayerLocalData>("pld.dat")->sessions, 1);
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path().filename() != "pld.dat") ++leftovers;
    EXPECT_EQ(leftovers, 0) << "no temporary file is left behind";
}

}  // namespace
