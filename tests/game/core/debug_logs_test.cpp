/*
 * Checks which calls reach the log sink, at which level and in what text form. The fixture's sink
 * collects the lines in a vector, and the log's switch decides whether a call gets that far. Sink
 * and switch are global, so each test sets the switch itself and the fixture resets both
 * afterwards.
 */
#include "game/core/debug_logs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
struct Point {
    int x, y;
};
// Being in Point's own namespace, this operator is found by argument-dependent lookup, so the
// logger can print a type it knows nothing about.
std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

class DebugLogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view m) { lines.emplace_back(level, m); });
    }
    void TearDown() override {
        engine::Log::SetEnabled(false);
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Log::SetSink({});
    }
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

TEST_F(DebugLogsTest, SilentInTheShippedConfiguration) {
    engine::Log::SetEnabled(false);
    DebugLogs::Log("hidden");
    DebugLogs::LogWarning(std::string("hidden"));
    DebugLogs::LogError(42);
    EXPECT_TRUE(lines.empty());
}

TEST_F(DebugLogsTest, WritesTheTextFormWithTheMatchingLevel) {
    engine::Log::SetEnabled(true);
    const char* nothing = nullptr;
    DebugLogs::Log("literal");
    DebugLogs::Log(std::string_view("view"));
    DebugLogs::LogWarning(std::string("text"));
    DebugLogs::LogError(42);
    DebugLogs::Log(Point{1, -2});
    DebugLogs::Log(true);
    // Streaming a null char pointer is undefined, so it needs a case of its own, which writes
    // "null".
    DebugLogs::Log(nothing);
    using L = engine::LogLevel;
    EXPECT_EQ(lines, (std::vector<std::pair<L, std::string>>{{L::Info, "literal"},
                                                             {L::Info, "view"},
                                                             {L::Warning, "text"},
                                                             {L::Error, "42"},
                                                             {L::Info, "(1, -2)"},
                                                             {L::Info, "true"},
                                                             {L::Info, "null"}}));
}
}  // namespace
