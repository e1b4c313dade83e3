/*
 * Gives the current time from the system's real-time clock, or from a replacement installed at run
 * time. The choice is made on each call to clock(), so a reference obtained earlier keeps pointing
 * to the clock chosen then.
 */
#include "platform/text_and_time/clock.h"

#include "platform/text_and_time/time_zone.h"

#include <time.h>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t unix_now() const override
    {
        return static_cast<std::int64_t>(now().tv_sec);
    }

    // Wall-clock time since local midnight, so a day with a time change still runs 0 to 23:59:59.99.
    std::uint32_t hundredths_of_day() const override
    {
        timespec instant = now();
        struct tm broken {};
        load_time_zone();
        if (!localtime_r(&instant.tv_sec, &broken))
            return 0;
        // A leap second (60) counts as 59, so the largest result is 86399 * 100 + 99 = 8639999.
        std::uint32_t seconds = static_cast<std::uint32_t>(broken.tm_hour * 3600 + broken.tm_min * 60
                                                           + std::min(broken.tm_sec, 59));
        return seconds * 100 + static_cast<std::uint32_t>(instant.tv_nsec / 10'000'000);
    }

private:
    static timespec now()
    {
        timespec instant {};
        clock_gettime(CLOCK_REALTIME, &instant);
        return instant;
    }
};

// Null means the system clock. Atomic, so one thread can switch clocks while others call clock().
std::atomic<const Clock*> replacement_clock {nullptr};

}

const Clock& clock()
{
    static const SystemClock system_clock;
    const Clock* replacement = replacement_clock.load();
    return replacement ? *replacement : system_clock;
}

void set_clock(const Clock* replacement)
{
    replacement_clock.store(replacement);
}

}
