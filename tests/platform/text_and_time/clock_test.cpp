/*
 * Checks the process-wide clock: it follows std::time until set_clock puts another object in its
 * place, a null pointer brings the system clock back, and its day count runs in hundredths of a
 * second from local midnight. The installed clock and TZ belong to the whole process, so each test
 * puts back what it changed.
 */
#include "platform/text_and_time/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace platform;

class FixedClock final : public Clock {
public:
    std::int64_t unix_now() const override { return 1234567890; }
    std::uint32_t hundredths_of_day() const override { return 4321; }
};

TEST(Clock, SystemClockFollowsTheHostAndCanBeReplaced)
{
    std::int64_t before = std::time(nullptr);
    std::int64_t now = platform::clock().unix_now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));

    FixedClock fixed;
    set_clock(&fixed);
    EXPECT_EQ(platform::clock().unix_now(), 1234567890);
    EXPECT_EQ(platform::clock().hundredths_of_day(), 4321u);
    set_clock(nullptr);
    EXPECT_NE(platform::clock().unix_now(), 1234567890);
}

TEST(Clock, HundredthsOfDayCountFromLocalMidnight)
{
    std::optional<std::string> old_zone;
    if (const char* old = std::getenv("TZ"))
        old_zone = old;
    // Twelve hours apart, so the two readings differ by half a day (modulo a day).
    std::uint32_t readings[2];
    const char* zones[2] = {"UTC0", "XXX-12"};
    for (int i = 0; i < 2; ++i) {
        setenv("TZ", zones[i], 1);
        tzset();
        readings[i] = platform::clock().hundredths_of_day();
        EXPECT_LT(readings[i], 8640000u);
    }
    if (old_zone)
        setenv("TZ", old_zone->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // Adding a day first keeps the unsigned subtraction from wrapping: at 18:00 UTC the readings
    // are 6480000 and 2160000, and 2160000 + 8640000 - 6480000 is 4320000.
    std::uint32_t difference = (readings[1] + 8640000 - readings[0]) % 8640000;
    EXPECT_NEAR(static_cast<double>(difference), 4320000.0, 200.0);

    std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    std::uint32_t expected = static_cast<std::uint32_t>((utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec) * 100);
    std::uint32_t apart = (readings[0] + 8640000 - expected) % 8640000;
    // The shorter way round the day counts, so readings on either side of midnight are still
    // close.
    EXPECT_LT(std::min(apart, 8640000 - apart), 300u);
}

}
