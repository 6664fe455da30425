/*
 * Drops messages while logging is off, and otherwise gives each one to the sink or, with none set,
 * to standard error.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
bool g_enabled = false;
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (!g_enabled) return;
    // An empty std::function tests false, which is how clearing the sink brings standard error
    // back.
    if (auto& sink = SinkSlot()) {
        sink(level, message);
        return;
    }
    // The precision bounds the read, as a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::Enabled() { return g_enabled; }
void Log::SetSink(Sink sink) { SinkSlot() = std::move(sink); }

}  // namespace engine
