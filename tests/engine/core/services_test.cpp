/*
 * Tests the engine's static services: settings, localized terms, random numbers, the main thread
 * queue and the device clock. Their state is shared by the whole process, so the tests begin by
 * resetting, clearing, seeding or pinning what they rely on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/device_clock.h"
#include "engine/core/localization.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"

using namespace engine;

TEST(Settings, FileLaysOverDefaultsAndBadFilesAreRefused) {
    Settings::Reset({{"serverAddress", "http://a"}, {"versionCode", "1"}});
    auto path = std::filesystem::temp_directory_path() / "varnels-settings-test.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(path) << R"({"serverAddress": "https://b", "extra": 3})";
    EXPECT_TRUE(Settings::LoadFile(path.string()));
    EXPECT_EQ(Settings::GetString("serverAddress"), "https://b");
    EXPECT_EQ(Settings::GetString("versionCode"), "1");
    EXPECT_EQ(Settings::GetInt("extra"), 3);
    EXPECT_EQ(Settings::GetString("extra", "fallback"), "fallback") << "wrong type reads the fallback";
    std::ofstream(path) << "[1, 2";
    EXPECT_FALSE(Settings::LoadFile(path.string()));
    EXPECT_FALSE(Settings::LoadFile("/nonexistent/settings.json"));
    EXPECT_EQ(Settings::GetString("serverAddress"), "https://b") << "a refused file changes nothing";
    std::filesystem::remove(path);
}

TEST(Localization, MissingIsToldApartFromEmpty) {
    Localization::Clear();
    EXPECT_TRUE(Localization::LoadJson(R"({"TXT_A": "Hello", "TXT_EMPTY": "", "TXT_NUM": 3})"));
    EXPECT_EQ(Localization::GetTerm("TXT_A"), "Hello");
    EXPECT_EQ(Localization::GetTerm("TXT_EMPTY"), "");
    // A number is not turned into text: it reads as no value, just like an absent key, while an
    // empty string is a value.
    EXPECT_FALSE(Localization::GetTerm("TXT_NUM"));
    EXPECT_FALSE(Localization::GetTerm("TXT_NONE"));
    EXPECT_FALSE(Localization::LoadJson("not json"));
    Localization::Clear();
}

TEST(Random, SeededRangesKeepTheirEnds) {
    Random::InitState(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the upper end of an integer range is excluded";
        sawLow |= v == 3;
        sawHigh |= v == 5;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Equal ends give that value, although the upper end is otherwise excluded.
    EXPECT_EQ(Random::Range(4, 4), 4);
    Random::InitState(7);
    int a = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST(MainThreadQueue, WorkFromAnotherThreadRunsOnDrain) {
    int ran = 0;
    std::thread worker([&] { MainThreadQueue::Post([&] { ++ran; }); });
    // Joining makes sure the post has happened, so a count of 0 shows that posting alone runs
    // nothing.
    worker.join();
    EXPECT_EQ(ran, 0);
    // The first drain runs the worker's job and this outer one, which merely posts again, so the
    // count is 1. The second drain adds 10.
    MainThreadQueue::Post([&] { MainThreadQueue::Post([&] { ran += 10; }); });
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, 1) << "work posted while draining waits for the next drain";
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, 11);
}

TEST(DeviceClock, TestsPinAndAdvanceIt) {
    DeviceClock::Set(1'700'000'000'000);
    DeviceClock::Advance(1500);
    EXPECT_EQ(DeviceClock::NowUnixMilliseconds(), 1'700'000'001'500);
    // Lifts the pin, which would otherwise stay in force for later tests in the process.
    DeviceClock::UseSystemClock();
    EXPECT_FALSE(DeviceClock::IsFixed());
    EXPECT_GT(DeviceClock::NowUnixMilliseconds(), 1'700'000'000'000);
}
