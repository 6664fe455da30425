/*
 * Exercises the static preference store against real files in a temporary directory. Values and
 * their types must survive a save, a close and a reopen, a read of a missing key or another type
 * must give the caller's fallback, and damaged files are moved aside while damaged entries are
 * skipped. The store is shared by the whole process, so the fixture closes it before and after
 * each test.
 */
#include "engine/data/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/file_io.h"
#include "tests/engine/data/log_capture.h"
#include "tests/engine/data/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// Gives 0 when stat fails, so a missing file cannot match 0600 or 0700.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

class Preference : public ::testing::Test {
protected:
    void SetUp() override { Preferences::Close(); }
    void TearDown() override { Preferences::Close(); }

    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
};

TEST_F(Preference, RoundTripThroughTheFile) {
    auto path = dir / "prefs" / "prefs.json";  // directory made on first save
    ASSERT_TRUE(Preferences::Open(path));
    Preferences::SetString("name", "Zoë \"z\"");
    Preferences::SetString("empty", "");
    Preferences::SetInt("low", INT32_MIN);
    Preferences::SetInt("high", INT32_MAX);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetInt("volume2", 1);
    Preferences::SetFloat("volume2", 0.7f);  // a set replaces the type too
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(path.parent_path()), 0700u);

    Preferences::Close();
    // Close must empty the store; otherwise the reads after reopening could be answered from
    // memory and prove nothing about the file.
    EXPECT_FALSE(Preferences::HasKey("name"));
    ASSERT_TRUE(Preferences::Open(path));
    EXPECT_EQ(Preferences::GetString("name"), "Zoë \"z\"");
    EXPECT_TRUE(Preferences::HasKey("empty"));
    // A stored empty string is a value, so the fallback must not replace it.
    EXPECT_EQ(Preferences::GetString("empty", "fallback"), "");
    EXPECT_EQ(Preferences::GetInt("low"), INT32_MIN);
    EXPECT_EQ(Preferences::GetInt("high"), INT32_MAX);
    // Exact comparison on purpose: the file must carry enough digits to restore the same float.
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetFloat("volume2"), 0.7f);
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
}

TEST_F(Preference, MissingKeyOrOtherTypeGivesTheFallback) {
    Preferences::SetString("s", "text");
    Preferences::SetInt("i", 4);
    EXPECT_EQ(Preferences::GetInt("s", -1), -1);
    // Types are not converted: the int 4 read as a float gives the fallback 2.5, not 4.0.
    EXPECT_EQ(Preferences::GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("i", "fb"), "fb");
    EXPECT_EQ(Preferences::GetInt("nope", 9), 9);

    Preferences::DeleteKey("s");
    EXPECT_FALSE(Preferences::HasKey("s"));
    EXPECT_TRUE(Preferences::HasKey("i"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("i"));
}

TEST_F(Preference, WithoutAFileValuesStayInMemory) {
    Preferences::SetInt("i", 4);
    EXPECT_EQ(Preferences::GetInt("i"), 4);
    EXPECT_FALSE(Preferences::Save());
}

TEST_F(Preference, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    // Broken JSON, valid JSON that is not an object, and an empty file. The rounds share one path,
    // so each must replace the set-aside file of the round before for its text to match.
    for (const char* text : {"not json {", "[1,2]", ""}) {
        auto path = dir / "prefs.json";
        std::ofstream(path) << text;
        EXPECT_FALSE(Preferences::Open(path)) << text;
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(engine::ReadTextFile(dir / "prefs.json.unreadable"), text);
        EXPECT_FALSE(Preferences::HasKey("anything"));
        // Although Open returned false, the path stays in use: the next save creates a new file
        // there.
        Preferences::SetInt("fresh", 1);
        EXPECT_TRUE(Preferences::Save());
        EXPECT_TRUE(Preferences::Open(path));
        EXPECT_EQ(Preferences::GetInt("fresh"), 1);
    }
}

TEST_F(Preference, EntriesOfUnknownShapeAreSkipped) {
    auto path = dir / "prefs.json";
    std::ofstream(path) << R"({"good":{"type":"int","value":5},"wide":{"type":"int","value":3000000000},
        "fraction":{"type":"int","value":1.5},"mismatch":{"type":"string","value":3},
        "kind":{"type":"bool","value":true},"bare":7,"f":{"type":"float","value":2}})";
    ASSERT_TRUE(Preferences::Open(path));
    // An int entry needs a whole number within int32, which 3000000000 and 1.5 are not, while a
    // float entry accepts the whole number 2.
    EXPECT_EQ(Preferences::GetInt("good"), 5);
    EXPECT_EQ(Preferences::GetFloat("f"), 2.0f);
    for (const char* key : {"wide", "fraction", "mismatch", "kind", "bare"}) EXPECT_FALSE(Preferences::HasKey(key)) << key;
    EXPECT_TRUE(fs::exists(path));  // a file with bad entries is still this store's file
}

}  // namespace
