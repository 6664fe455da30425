/*
 * Routes the process-wide log into a list for the length of a scope: the constructor switches
 * logging on and installs a sink, and the destructor clears the sink and restores the earlier
 * enabled flag.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine::testing {

// Collects warnings and errors while alive.
class LogCapture {
public:
    LogCapture() {
        wasEnabled_ = Log::Enabled();
        Log::SetEnabled(true);
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level != LogLevel::Info) lines.emplace_back(message);
        });
    }
    ~LogCapture() {
        Log::SetSink({});
        Log::SetEnabled(wasEnabled_);
    }
    // The sink captures this, so a copy would hold lines the log never fills.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Joined() const {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;

private:
    bool wasEnabled_ = false;
};

}  // namespace engine::testing
