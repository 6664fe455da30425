#pragma once
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"

// The game's diagnostic log. Silent unless engine::Log is switched on (the client does so only with
// --log), and the message is not even turned into text then. Never pass a token, key, pass phrase,
// password hash, salt, receipt or e-mail address.
class DebugLogs {
public:
    template <class T>
    static void Log(const T& message) {
        Write(engine::LogLevel::Info, message);
    }
    template <class T>
    static void LogWarning(const T& message) {
        Write(engine::LogLevel::Warning, message);
    }
    template <class T>
    static void LogError(const T& message) {
        Write(engine::LogLevel::Error, message);
    }

    // The text form written for a message: text as it is, anything else as it streams.
    template <class T>
    static std::string ToText(const T& message) {
        if constexpr (std::is_same_v<T, bool>) {
            return message ? "true" : "false";
        } else if constexpr (std::is_pointer_v<T> && std::convertible_to<T, const char*>) {
            return message ? std::string(message) : std::string("null");
        } else if constexpr (std::convertible_to<const T&, std::string_view>) {
            return std::string(std::string_view(message));
        } else {
            std::ostringstream text;
            text << message;
            return text.str();
        }
    }

private:
    template <class T>
    static void Write(engine::LogLevel level, const T& message) {
        if (!engine::Log::Enabled()) return;
        engine::Log::Write(level, ToText(message));
    }
};
