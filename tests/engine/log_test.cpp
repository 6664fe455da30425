/*
 * Checks that messages reach the installed sink only while logging is enabled.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, SilentUntilEnabledThenWritesToSink) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    engine::Log::SetEnabled(false);
    engine::Log::Info("hidden");
    engine::Log::SetEnabled(true);
    engine::Log::Warning("shown");
    engine::Log::SetEnabled(false);
    // Drops the sink before lines goes out of scope, because the lambda holds it by reference.
    engine::Log::SetSink({});
    ASSERT_EQ(lines, std::vector<std::string>{"shown"});
}
