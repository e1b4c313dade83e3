#include "platform/text_and_time/dos_date_time.h"

#include "platform/text_and_time/time_zone.h"

#include <time.h>

#include <algorithm>

namespace platform {

namespace {

std::int64_t floor_divide(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar; months
// outside 1 to 12 and days outside the month carry over as mktime lets them.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year += floor_divide(month - 1, 12);
    std::int64_t month_index = (month - 1) - floor_divide(month - 1, 12) * 12;
    if (month_index < 2)
        --year;
    std::int64_t era = floor_divide(year, 400);
    std::int64_t year_of_era = year - era * 400;
    std::int64_t day_of_year = (153 * ((month_index + 10) % 12) + 2) / 5;
    std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468 + (day - 1);
}

// The local clock reading as if it were UTC.
std::int64_t wall_seconds(const LocalTime& local)
{
    return days_from_civil(local.year, local.month, local.day) * 86400 + std::int64_t(local.hour) * 3600
        + std::int64_t(local.minute) * 60 + local.second;
}

// Seconds east of UTC in effect at an instant.
std::int64_t utc_offset_at(std::int64_t unix_seconds)
{
    time_t instant = static_cast<time_t>(unix_seconds);
    struct tm broken {};
    if (!localtime_r(&instant, &broken))
        return 0;
    return broken.tm_gmtoff;
}

}

DosDateTime pack_dos_date_time(const LocalTime& local)
{
    DosDateTime packed;
    packed.date = static_cast<std::uint16_t>((local.year - 1980) * 512 + local.month * 32 + local.day);
    packed.time = static_cast<std::uint16_t>(local.hour * 2048 + local.minute * 32 + local.second / 2);
    return packed;
}

LocalTime unpack_dos_date_time(DosDateTime packed)
{
    LocalTime local;
    local.year = 1980 + (packed.date >> 9);
    local.month = (packed.date >> 5) & 0x0F;
    local.day = packed.date & 0x1F;
    local.hour = packed.time >> 11;
    local.minute = (packed.time >> 5) & 0x3F;
    local.second = (packed.time & 0x1F) * 2;
    return local;
}

// A clock reading that occurs twice (the hour the clocks go back) means the earlier
// instant; one that never occurs (the hour skipped) is read with the offset in force
// before the change, so it lands as far after the change as it was into the gap.
std::int64_t unix_from_local(const LocalTime& local)
{
    load_time_zone();
    const std::int64_t wall = wall_seconds(local);
    const std::int64_t offset_before = utc_offset_at(wall - 86400 - utc_offset_at(wall));
    const std::int64_t offset_after = utc_offset_at(wall + 86400 - utc_offset_at(wall));
    std::int64_t best = 0;
    bool found = false;
    for (std::int64_t offset : {offset_before, offset_after}) {
        std::int64_t candidate = wall - offset;
        if (utc_offset_at(candidate) == offset && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    return found ? best : wall - offset_before;
}

namespace {

// nullopt when the instant lies beyond what the host's time functions can show.
std::optional<LocalTime> try_local_from_unix(std::int64_t unix_seconds)
{
    load_time_zone();
    time_t instant = static_cast<time_t>(unix_seconds);
    struct tm broken {};
    if (!localtime_r(&instant, &broken))
        return std::nullopt;
    LocalTime local;
    local.year = broken.tm_year + 1900;
    local.month = broken.tm_mon + 1;
    local.day = broken.tm_mday;
    local.hour = broken.tm_hour;
    local.minute = broken.tm_min;
    local.second = std::min(broken.tm_sec, 59);
    return local;
}

}

LocalTime local_from_unix(std::int64_t unix_seconds)
{
    return try_local_from_unix(unix_seconds).value_or(LocalTime {});
}

std::optional<DosDateTime> dos_from_unix(std::int64_t unix_seconds)
{
    std::optional<LocalTime> local = try_local_from_unix(unix_seconds);
    if (!local || local->year < 1980 || local->year > 2107)
        return std::nullopt;
    return pack_dos_date_time(*local);
}

std::int64_t unix_from_dos(DosDateTime packed)
{
    return unix_from_local(unpack_dos_date_time(packed));
}

}
