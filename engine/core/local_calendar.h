#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A calendar date of the device's local time zone.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    bool operator==(const LocalDate&) const = default;
};

// The device's local calendar: which day an instant falls on where the device is. The zone is the
// system's unless one is set (tests pin it, as they pin the device clock).
class LocalCalendar {
public:
    // The local date at an instant given in whole seconds since 1970-01-01 00:00 UTC.
    static LocalDate DateAt(int64_t unixSeconds);
    // Days from 0001-01-01 to the date, in the proleptic Gregorian calendar.
    static int64_t DaysSinceYearOne(const LocalDate& date);
    // A zone name ("Europe/Berlin") or POSIX TZ text ("EST5EDT,M3.2.0,M11.1.0"); empty: the system's.
    static void SetTimeZone(const std::string& zone);
};

}  // namespace engine
