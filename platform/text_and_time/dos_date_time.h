#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

// MS-DOS packed date and time: date = (year - 1980) * 512 + month * 32 + day,
// time = hour * 2048 + minute * 32 + second / 2.
struct DosDateTime {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    friend bool operator==(const DosDateTime&, const DosDateTime&) = default;
};

struct LocalTime {
    int year = 1980;   // full year
    int month = 1;     // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

DosDateTime pack_dos_date_time(const LocalTime& local);
LocalTime unpack_dos_date_time(DosDateTime packed);

// Local time with the system's time-zone rules (TZ, else /etc/localtime).
// Seconds since 1970 UTC.
std::int64_t unix_from_local(const LocalTime& local);
LocalTime local_from_unix(std::int64_t unix_seconds);

// A DOS date before 1980 or after 2107 cannot be packed: nullopt.
std::optional<DosDateTime> dos_from_unix(std::int64_t unix_seconds);
std::int64_t unix_from_dos(DosDateTime packed);

}
