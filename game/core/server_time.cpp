/*
 * Reads the device clock in whole seconds and turns second counts into display text. Time-left
 * texts split at one day: shorter and negative counts go to ClockOfDay, longer ones to DaysForm,
 * which prefers a localised term over plain digits. Time-ago texts share PastTime, where a
 * threshold in hours decides when days take over. Nothing is stored between calls.
 */
#include "game/core/server_time.h"

#include <cstdio>
#include <optional>

#include "engine/core/device_clock.h"
#include "engine/core/localization.h"

namespace {
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86400;

// Unsigned so the magnitude of the most negative count is still representable.
uint64_t Magnitude(int64_t seconds) {
    // Unsigned subtraction wraps, so -5 becomes 2^64 - 5 and then 5, with no signed overflow on
    // the way.
    return seconds < 0 ? uint64_t{0} - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
}

// The width of two is a minimum, so 100 prints as "100". The buffer holds two 20-digit values, the
// colon and the terminator.
std::string TwoDigits(uint64_t a, uint64_t b) {
    char text[48];
    std::snprintf(text, sizeof text, "%02llu:%02llu", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

std::string TwoDigits(uint64_t a, uint64_t b, uint64_t c) {
    char text[64];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b), static_cast<unsigned long long>(c));
    return text;
}

// Hours, minutes and seconds within the day; whole days of a negative count are dropped.
std::string ClockOfDay(int64_t seconds) {
    // For example, -90061 has the magnitude 90061, leaves 3661 after the whole day is dropped, and
    // reads "01:01:01".
    uint64_t s = Magnitude(seconds) % kSecondsPerDay;
    return TwoDigits(s / kSecondsPerHour, s % kSecondsPerHour / kSecondsPerMinute, s % kSecondsPerMinute);
}

std::optional<std::string> NonEmptyTerm(const char* key) {
    auto term = engine::Localization::GetTerm(key);
    // An empty translation is treated as a missing one, so DaysForm moves on to its next choice
    // instead of showing a blank timer.
    if (term && term->empty()) term.reset();
    return term;
}

// Expects at least one whole day, which GetTimeAsString ensures; the casts below rely on a count
// that is not negative.
std::string DaysForm(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    // One day reads in the singular where the table has it.
    std::optional<std::string> term;
    if (days == 1) term = NonEmptyTerm("TXT_TIME_DAY");
    if (!term) term = NonEmptyTerm("TXT_TIME_DAYS");
    if (term) {
        std::string text = *term;
        const std::string placeholder = "{DD}";
        const std::string value = std::to_string(days);
        // Replaces each placeholder in the term and resumes behind the inserted digits.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
        return text;
    }
    // Seconds are dropped in this form: 183900 is 2 days, 3 hours and 5 minutes, so it reads
    // "02:03:05".
    int64_t rest = seconds % kSecondsPerDay;
    return TwoDigits(static_cast<uint64_t>(days), static_cast<uint64_t>(rest / kSecondsPerHour),
                     static_cast<uint64_t>(rest % kSecondsPerHour / kSecondsPerMinute));
}

std::string PastTime(int64_t seconds, int64_t hoursBeforeDays) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t hours = seconds / kSecondsPerHour;
    int64_t minutes = seconds / kSecondsPerMinute;
    // With a threshold of 0 a count of 90000 reads "1d"; with 100 it reads "25h", and 360000,
    // exactly 100 hours, reads "4d". Negative counts fail all three tests and stay in seconds, so
    // -7200 reads "-7200s".
    if (days > 0 && hours >= hoursBeforeDays) return std::to_string(days) + "d";
    if (hours > 0) return std::to_string(hours) + "h";
    if (minutes > 0) return std::to_string(minutes) + "m";
    return std::to_string(seconds) + "s";
}
}  // namespace

int64_t ServerTime::Current() {
    return engine::DeviceClock::NowUnixMilliseconds() / 1000;
}

std::string ServerTime::GetTimeAsString(int64_t seconds) {
    return seconds < kSecondsPerDay ? ClockOfDay(seconds) : DaysForm(seconds);
}

std::string ServerTime::GetTimeAsStringShort(int64_t seconds) {
    if (seconds < kSecondsPerHour) {
        uint64_t s = Magnitude(seconds);
        // Negative counts of an hour or more also land here, and the "% 60" drops their hours:
        // -3725 reads "02:05".
        return TwoDigits(s / kSecondsPerMinute % 60, s % kSecondsPerMinute);
    }
    return GetTimeAsString(seconds);
}

std::string ServerTime::GetPastTimeAsString(int64_t seconds) {
    return PastTime(seconds, 0);
}

std::string ServerTime::GetPastTimeAsString99H(int64_t seconds) {
    return PastTime(seconds, 100);
}
