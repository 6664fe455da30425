#pragma once
#include <cstdint>
#include <string>

// The game's clock and the formatter of every timer text. The server sends whole seconds since
// 1970-01-01 00:00 UTC; callers subtract Current() and show the difference.
class ServerTime {
public:
    // Whole seconds since 1970 UTC on the device clock, truncated toward zero. No server offset is
    // kept: the server owns every outcome, so a skewed device only skews what is displayed.
    static int64_t Current();

    // Time left: "HH:MM:SS" under a day; from a day on the localised "TXT_TIME_DAYS" with "{DD}" as
    // the days (for one day "TXT_TIME_DAY" where the table has it), or "DD:HH:MM" when the term is
    // missing or empty. A negative count shows the hours, minutes and seconds of its magnitude,
    // unsigned, whole days dropped.
    static std::string GetTimeAsString(int64_t seconds);
    // As GetTimeAsString, but "MM:SS" under an hour.
    static std::string GetTimeAsStringShort(int64_t seconds);
    // Time ago in its largest whole unit: "2d", "23h", "59m", "45s" (a negative count reads "-5s").
    static std::string GetPastTimeAsString(int64_t seconds);
    // As GetPastTimeAsString, but hours run up to 99 before the days form takes over.
    static std::string GetPastTimeAsString99H(int64_t seconds);
};
