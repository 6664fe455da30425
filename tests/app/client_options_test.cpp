/*
 * Hands argument lists straight to client::ParseOptions, with no process started, and checks that
 * --seed takes only a whole number from 0 up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/client.h"

namespace {

std::optional<client::Options> Parse(std::vector<std::string> args, int& exitCode) {
    args.insert(args.begin(), "varnels");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so the program name goes in first: an insert
    // after this loop could move them.
    for (auto& a : args) argv.push_back(a.data());
    return client::ParseOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
}

}  // namespace

TEST(ClientOptions, SeedIsAWholeNumber) {
    int code = -1;
    auto seeded = Parse({"--seed", "42"}, code);
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->seed, std::optional<uint64_t>(42));
    auto unseeded = Parse({}, code);
    ASSERT_TRUE(unseeded);
    EXPECT_FALSE(unseeded->seed);
    for (const char* bad : {"forty", "-1", "1.5", ""}) {
        // Reset each round, so that a BadStart left by the previous value cannot pass for this
        // one's.
        code = -1;
        EXPECT_FALSE(Parse({"--seed", bad}, code)) << bad;
        EXPECT_EQ(code, static_cast<int>(client::ExitCode::BadStart)) << bad;
    }
}
