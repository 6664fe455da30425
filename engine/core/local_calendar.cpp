#include "engine/core/local_calendar.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace engine {
namespace {
// The TZ variable as the process started with it, restored when the pinned zone is dropped.
std::optional<std::optional<std::string>> g_originalZone;
}  // namespace

LocalDate LocalCalendar::DateAt(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int64_t LocalCalendar::DaysSinceYearOne(const LocalDate& date) {
    using namespace std::chrono;
    const sys_days day{year{date.year} / month{static_cast<unsigned>(date.month)} /
                       std::chrono::day{static_cast<unsigned>(date.day)}};
    const sys_days yearOne{year{1} / January / 1};
    return (day - yearOne).count();
}

void LocalCalendar::SetTimeZone(const std::string& zone) {
    if (!g_originalZone) {
        const char* current = std::getenv("TZ");
        g_originalZone = current ? std::optional<std::string>(current) : std::nullopt;
    }
    if (!zone.empty())
        setenv("TZ", zone.c_str(), 1);
    else if (*g_originalZone)
        setenv("TZ", g_originalZone->value().c_str(), 1);
    else
        unsetenv("TZ");
    // localtime_r reads the zone only once unless told to read it again.
    tzset();
}

}  // namespace engine
