#pragma once
#include <cstdint>
#include <optional>

namespace engine {

// The device's wall clock as server-time code reads it; tests pin it to a value.
class DeviceClock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t NowUnixMilliseconds();
    static void Set(int64_t unixMilliseconds);
    static void Advance(int64_t milliseconds);
    static void UseSystemClock();
    static bool IsFixed();
};

}  // namespace engine
