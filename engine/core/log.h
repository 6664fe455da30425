#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The one logging facade. Off unless switched on (the shipped client switches it on only with --log).
// Callers must never pass tokens, keys, pass phrases, hashes, receipts or e-mail addresses.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Replaces where enabled messages go (standard error by default); an empty sink restores it.
    static void SetSink(Sink sink);
};

}  // namespace engine
