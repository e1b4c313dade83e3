#pragma once

#include <cstdint>

namespace platform {

// The program's view of "now". Tests install their own clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t unix_now() const = 0;
    // Time of day in hundredths of a second since local midnight (0 to 8639999),
    // as the run-time library's time-of-day service gives it.
    virtual std::uint32_t hundredths_of_day() const = 0;
};

const Clock& clock();
// Replaces the clock until restored with nullptr (the system clock). Not owned.
void set_clock(const Clock* replacement);

}
