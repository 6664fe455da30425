/*
 * Checks the texts made from a number of seconds, as countdowns and as elapsed times, and the
 * current time taken from the device clock. One table drives the four formatters; the terms for
 * days are put into the shared localization table before each row, because the countdowns change
 * their form depending on which terms exist. The clock test replaces the device clock and hands it
 * back to the system at the end.
 */
#include "game/core/server_time.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/device_clock.h"
#include "engine/core/localization.h"

namespace {
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

struct TimeCase {
    const char* label;
    std::function<std::string(int64_t)> format;
    int64_t seconds;
    std::optional<std::string> daysTerm;  // none: the term is missing
    std::string expected;
    // A row that leaves this out runs with no singular term, so one day is then written with the
    // plural term, as in "1 days".
    std::optional<std::string> dayTerm = std::nullopt;  // the singular, for one day
};

TEST(ServerTime, Texts) {
    auto countdown = &ServerTime::GetTimeAsString;
    auto shortCountdown = &ServerTime::GetTimeAsStringShort;
    auto past = &ServerTime::GetPastTimeAsString;
    auto past99 = &ServerTime::GetPastTimeAsString99H;
    const std::string days = "{DD} days";
    // From one day on, a countdown fills the days term and drops the rest: 90061 s is 1 day, 1
    // hour, 1 minute and 1 second, and gives "1 days". Without a usable term it shows days, hours
    // and minutes, 01:01:01. The same count below zero gives the same text for another reason: its
    // days are dropped and hours, minutes and seconds remain. Past times keep a single unit, cut
    // down, and the 99H form stays in hours up to 359999 s; 360000 s becomes 4d.
    const std::vector<TimeCase> cases = {
        {"countdown zero", countdown, 0, days, "00:00:00"},
        {"countdown seconds", countdown, 5, days, "00:00:05"},
        {"countdown last second of a day", countdown, 86399, days, "23:59:59"},
        {"countdown one day, term", countdown, kDay, days, "1 days"},
        {"countdown one day, singular term", countdown, kDay, days, "1 day", "{DD} day"},
        {"countdown one day and hours, singular term", countdown, 90061, days, "1 day", "{DD} day"},
        {"countdown one day, empty singular term", countdown, kDay, days, "1 days", ""},
        {"countdown one day, singular term only", countdown, kDay, std::nullopt, "1 day", "{DD} day"},
        {"countdown two days, singular term", countdown, 2 * kDay, days, "2 days", "{DD} day"},
        {"short one day, singular term", shortCountdown, kDay, days, "1 day", "{DD} day"},
        {"countdown one day, empty term", countdown, kDay, "", "01:00:00"},
        {"countdown one day, missing term", countdown, kDay, std::nullopt, "01:00:00"},
        {"countdown day hour minute second, no term", countdown, 90061, std::nullopt, "01:01:01"},
        {"countdown whole days only in term", countdown, 90061, "{DD}d left", "1d left"},
        {"countdown term without placeholder", countdown, 3 * kDay, "soon", "soon"},
        {"countdown hundred days", countdown, 100 * kDay + 2 * kHour + 180, std::nullopt, "100:02:03"},
        {"countdown hundred days, term", countdown, 100 * kDay, days, "100 days"},
        {"countdown negative", countdown, -5, days, "00:00:05"},
        {"countdown negative drops days", countdown, -90061, days, "01:01:01"},
        {"short under an hour", shortCountdown, 3599, days, "59:59"},
        {"short zero", shortCountdown, 0, days, "00:00"},
        {"short one hour", shortCountdown, kHour, days, "01:00:00"},
        {"short under a day", shortCountdown, 86399, days, "23:59:59"},
        {"short one day, term", shortCountdown, kDay, days, "1 days"},
        {"short one day, no term", shortCountdown, kDay, std::nullopt, "01:00:00"},
        {"short negative", shortCountdown, -5, days, "00:05"},
        {"past zero", past, 0, days, "0s"},
        {"past seconds", past, 45, days, "45s"},
        {"past 59s", past, 59, days, "59s"},
        {"past one minute", past, 60, days, "1m"},
        {"past 59m", past, 3599, days, "59m"},
        {"past one hour", past, kHour, days, "1h"},
        {"past 23h", past, 86399, days, "23h"},
        {"past one day", past, kDay, days, "1d"},
        {"past two days", past, 2 * kDay + 5, days, "2d"},
        {"past negative", past, -5, days, "-5s"},
        {"past negative hour stays seconds", past, -kHour, days, "-3600s"},
        {"99h seconds", past99, 59, days, "59s"},
        {"99h minutes", past99, 61, days, "1m"},
        {"99h 24h", past99, kDay, days, "24h"},
        {"99h 48h", past99, 48 * kHour, days, "48h"},
        {"99h last second", past99, 100 * kHour - 1, days, "99h"},
        {"99h at 100 hours", past99, 100 * kHour, days, "4d"},
        {"99h negative", past99, -5, days, "-5s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Terms of the previous row must go first, since a row without a term means that the term
        // is missing.
        engine::Localization::Clear();
        // An optional holding an empty string still sets the term. Missing and empty are thus
        // separate cases, though both make the countdown fall back to digits.
        if (c.daysTerm) engine::Localization::SetTerm("TXT_TIME_DAYS", *c.daysTerm);
        if (c.dayTerm) engine::Localization::SetTerm("TXT_TIME_DAY", *c.dayTerm);
        EXPECT_EQ(c.format(c.seconds), c.expected);
    }
    engine::Localization::Clear();
}

// The days of a negative count are dropped, so only the remainder shows: 15 * 3600 + 30 * 60 + 8 =
// 55808.
TEST(ServerTime, CountdownOfMostNegativeCountIsWellDefined) {
    // Its magnitude, 2^63 s, does not fit a signed count; 2^63 mod 86400 = 55808 s.
    EXPECT_EQ(ServerTime::GetTimeAsString(INT64_MIN), "15:30:08");
    // Negative past times are printed as plain seconds with their sign, so no magnitude has to be
    // formed here.
    EXPECT_EQ(ServerTime::GetPastTimeAsString(INT64_MIN), "-9223372036854775808s");
}

TEST(ServerTime, CurrentReadsTheDeviceClockInWholeSeconds) {
    // The clock is set in milliseconds, and the 999 left over after the division by 1000 is cut
    // off, not rounded up.
    engine::DeviceClock::Set(1'700'000'000'999);
    EXPECT_EQ(ServerTime::Current(), 1'700'000'000);
    engine::DeviceClock::Advance(1);
    EXPECT_EQ(ServerTime::Current(), 1'700'000'001);
    engine::DeviceClock::Set(-1'500);  // before 1970: toward zero, not down
    EXPECT_EQ(ServerTime::Current(), -1);
    // The clock is shared by the process; left as it is, it would give later tests the time set
    // above.
    engine::DeviceClock::UseSystemClock();
}
}  // namespace
