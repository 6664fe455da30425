#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/app.h"
#include "engine/core/settings.h"
#include "engine/data/file_io.h"
#include "game/core/load_save_manager.h"
#include "game/player/player_records.h"
#include "tests/engine/data/temp_dir.h"

namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

std::string TextOf(const fs::path& path) { return engine::ReadTextFile(path).value_or("(none)"); }

class LoadSaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Reset({});
        engine::Settings::Set("dataDir", (dir / "data").string());
        store = engine::GameObject::Create("store")->AddComponent<LoadSaveManager>();
    }
    void TearDown() override { engine::Settings::Reset({}); }

    engine::testing::TempDir dir;
    engine::App app;
    LoadSaveManager* store = nullptr;
};

TEST_F(LoadSaveManagerTest, FirstStartLoadsNoneAndCreatesNothing) {
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
    EXPECT_FALSE(store->Load<PlayerCredentials>("pcd.dat"));
    EXPECT_FALSE(fs::exists(dir / "data"));
    store->Delete("pld.dat");  // nothing to delete is fine
}

TEST_F(LoadSaveManagerTest, SaveWritesTheRecordAndLoadReadsItBack) {
    PlayerLocalData data;
    data.sessions = 7;
    store->Save("pld.dat", data);
    EXPECT_EQ(TextOf(dir / "data" / "pld.dat"), engine::WriteFile(data));
    auto back = store->Load<PlayerLocalData>("pld.dat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sessions, 7);
    EXPECT_FALSE(back->profilePicturePath) << "null stays no value";

    data.sessions = 8;
    store->Save("pld.dat", data);
    EXPECT_EQ(store->Load<PlayerLocalData>("pld.dat")->sessions, 8) << "the second save replaces the first";
    store->Delete("pld.dat");
    EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat"));
}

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
    for (const char* text : {"", "{\"sessions\":4", "not json", "[1,2,3]", "\"text\""}) {
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "pld.dat") << text;
        EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat")) << text;
        EXPECT_FALSE(fs::exists(dir / "data" / "pld.dat")) << text;
        EXPECT_EQ(TextOf(dir / "data" / "pld.dat.unreadable"), text);
        EXPECT_FALSE(store->Load<PlayerLocalData>("pld.dat")) << "then it is a first start";
    }
}

TEST_F(LoadSaveManagerTest, NamesThatCouldLeaveTheDirectoryAreRefused) {
    PlayerLocalData data;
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
    EXPECT_FALSE(fs::exists("pld.dat"));
}

TEST_F(LoadSaveManagerTest, DirectoryThatCannotBeMadeStoresNothing) {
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
    big.lastLevelPlayed.assign(64 * 1024, 'w');
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    store->Save("pld.dat", big);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(TextOf(dir / "data" / "pld.dat"), before);
    EXPECT_EQ(store->Load<PlayerLocalData>("pld.dat")->sessions, 1);
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path().filename() != "pld.dat") ++leftovers;
    EXPECT_EQ(leftovers, 0) << "no temporary file is left behind";
}

}  // namespace
