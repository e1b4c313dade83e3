/*
 * Checks the conversions between packed DOS date and time words, local calendar time and Unix
 * seconds, including the hours that a change of summer time skips or repeats. The conversions read
 * the TZ of the process, so the tests that depend on a zone set fixed POSIX rules and put the old
 * value back at the end.
 */
#include "platform/text_and_time/dos_date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <time.h>

namespace {

using namespace platform;

bool same_time(const LocalTime& a, const LocalTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour
        && a.minute == b.minute && a.second == b.second;
}

std::string show(const LocalTime& t)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// Sets TZ for one test and puts the old value back.
class TimeZone {
public:
    explicit TimeZone(const char* rule)
    {
        // The old value is copied before setenv runs, because the string getenv returned may not
        // survive a change to the environment.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~TimeZone()
    {
        // No value here means TZ was not set at all, so it is removed again.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Summer time runs from the last Sunday of March to the last Sunday of October here, and from the
// second Sunday of March to the first Sunday of November in the next rule.
const char* const berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
const char* const new_york = "EST5EDT,M3.2.0,M11.1.0";

TEST(DosDateTime, PackAndUnpack)
{
    struct Case {
        LocalTime local;
        std::uint16_t date;
        std::uint16_t time;
    };
    // The date word is (year - 1980) << 9 | month << 5 | day, so the first day gives 32 + 1 = 33
    // and the last 65024 + 384 + 31 = 65439. The time word holds half the seconds: 23:59:58 is
    // 47104 + 1888 + 29 = 49021.
    const Case cases[] = {
        {{1980, 1, 1, 0, 0, 0}, 33, 0},
        {{2107, 12, 31, 23, 59, 58}, 65439, 49021},
        {{1994, 6, 17, 13, 5, 42}, (14 << 9) | (6 << 5) | 17, (13 << 11) | (5 << 5) | 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.local));
        DosDateTime packed = pack_dos_date_time(c.local);
        EXPECT_EQ(packed.date, c.date);
        EXPECT_EQ(packed.time, c.time);
        EXPECT_TRUE(same_time(unpack_dos_date_time(packed), c.local));
    }
    // Two-second steps: an odd second comes back one less.
    LocalTime odd {2001, 2, 3, 4, 5, 7};
    EXPECT_EQ(unpack_dos_date_time(pack_dos_date_time(odd)).second, 6);
}

TEST(DosDateTime, LocalTimeUnderTwoZonesWithTheirChangeDates)
{
    struct Case {
        const char* zone;
        LocalTime local;
        std::int64_t unix_seconds;
        const char* what;
    };
    const Case cases[] = {
        {"UTC0", {1980, 1, 1, 0, 0, 0}, 315532800, "the DOS epoch"},
        {berlin, {2024, 1, 15, 12, 0, 0}, 1705316400, "winter"},
        {berlin, {2024, 7, 15, 12, 0, 0}, 1721037600, "summer"},
        {berlin, {2024, 3, 31, 2, 30, 0}, 1711848600, "skipped hour: read as winter time"},
        {berlin, {2024, 10, 27, 2, 30, 0}, 1729989000, "repeated hour: the earlier one"},
        {new_york, {2024, 1, 15, 12, 0, 0}, 1705338000, "winter"},
        {new_york, {2024, 3, 10, 2, 30, 0}, 1710055800, "skipped hour: read as winter time"},
        {new_york, {2024, 11, 3, 1, 30, 0}, 1730611800, "repeated hour: the earlier one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + show(c.local) + " " + c.what);
        TimeZone zone(c.zone);
        EXPECT_EQ(unix_from_local(c.local), c.unix_seconds);
    }
    // The skipped 02:30, read as winter time, is 01:30 UTC. Summer time has begun by then, so the
    // way back shows 03:30.
    TimeZone zone(berlin);
    LocalTime after_gap {2024, 3, 31, 3, 30, 0};
    EXPECT_TRUE(same_time(local_from_unix(1711848600), after_gap));
}

TEST(DosDateTime, EveryHourOfAYearComesBackThroughLocalTime)
{
    for (const char* rule : {berlin, new_york}) {
        TimeZone zone(rule);
        // Steps seven seconds short of an hour shift the minutes and seconds on each pass through
        // the UTC year 2024, so the changes are not met only on full hours.
        for (std::int64_t t = 1704067200; t < 1735689600; t += 3600 - 7) {
            LocalTime local = local_from_unix(t);
            std::int64_t back = unix_from_local(local);
            ASSERT_TRUE(same_time(local_from_unix(back), local)) << rule << " " << t;
            // In the repeated hour two instants share one local time and the earlier is chosen, so
            // a later t comes back 3600 seconds less.
            ASSERT_TRUE(back == t || back == t - 3600) << rule << " " << t;
        }
    }
}

TEST(DosDateTime, UnixToDosKeepsTheDosRange)
{
    TimeZone zone("UTC0");
    EXPECT_EQ(dos_from_unix(315532799), std::nullopt);
    EXPECT_EQ(dos_from_unix(315532800), (DosDateTime {33, 0}));
    // This is 23:59:59 on the last DOS day; the odd second is lost in packing, so the way back
    // below ends in 198.
    EXPECT_EQ(dos_from_unix(4354819199), (DosDateTime {65439, 49021}));
    EXPECT_EQ(dos_from_unix(4354819200), std::nullopt);
    EXPECT_EQ(dos_from_unix(INT64_MAX), std::nullopt);
    EXPECT_EQ(unix_from_dos({65439, 49021}), 4354819198);

    // This guard ends before the UTC0 one, since destructors run in reverse order, so the zones
    // are put back step by step.
    TimeZone berlin_zone(berlin);
    // Local midnight of 1 January 1980 in Berlin is still 1979 in UTC.
    EXPECT_EQ(dos_from_unix(315532800 - 3600), (DosDateTime {33, 0}));
    EXPECT_EQ(unix_from_dos({33, 0}), 315532800 - 3600);
}


// The zone's rules are taken once, not per conversion; a TZ changed between two
// conversions (by nobody calling tzset) must still be the one that counts.
TEST(DosDateTime, AChangedTimeZoneIsTakenWithoutAskingForIt)
{
    std::optional<std::string> old;
    if (const char* value = std::getenv("TZ"))
        old = value;
    const std::int64_t noon_utc = 1719835200;   // 2024-07-01 12:00 UTC
    struct Case {
        const char* zone;
        int hour;
    };
    // Berlin comes twice, so going back to an earlier zone is tried as well as moving on to a new
    // one.
    const Case cases[] = { { berlin, 14 }, { new_york, 8 }, { "UTC0", 12 }, { berlin, 14 } };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        EXPECT_EQ(local_from_unix(noon_utc).hour, c.hour) << c.zone;
        EXPECT_EQ(unix_from_local({ 2024, 7, 1, c.hour, 0, 0 }), noon_utc) << c.zone;
    }
    unsetenv("TZ");
    // The host's own zone is not known here, so its reading is recorded and must come back after
    // the detour through New York.
    const LocalTime system_zone = local_from_unix(noon_utc);
    setenv("TZ", new_york, 1);
    EXPECT_EQ(local_from_unix(noon_utc).hour, 8);
    unsetenv("TZ");
    EXPECT_TRUE(same_time(local_from_unix(noon_utc), system_zone));

    if (old)
        setenv("TZ", old->c_str(), 1);
    tzset();
}

}
