/*
 * Supplies wall-clock milliseconds from the system clock, or from one process-wide pinned value
 * while that is set.
 */
#include "engine/core/device_clock.h"

#include <chrono>

namespace engine {
namespace {
std::optional<int64_t> g_fixed;
}

int64_t DeviceClock::NowUnixMilliseconds() {
    if (g_fixed) return *g_fixed;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
void DeviceClock::Set(int64_t unixMilliseconds) { g_fixed = unixMilliseconds; }
// Also pins an unpinned clock: it stops at the current time plus the offset until UseSystemClock.
void DeviceClock::Advance(int64_t milliseconds) { g_fixed = NowUnixMilliseconds() + milliseconds; }
void DeviceClock::UseSystemClock() { g_fixed.reset(); }
bool DeviceClock::IsFixed() { return g_fixed.has_value(); }

}  // namespace engine
