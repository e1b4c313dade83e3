#include "platform/text_and_time/time_zone.h"

#include <time.h>

#include <cstdlib>
#include <mutex>

namespace platform {

void load_time_zone()
{
    static std::mutex guard;
    static bool system_zone_loaded = false;   // /etc/localtime taken while TZ was unset

    std::lock_guard lock(guard);
    if (std::getenv("TZ")) {
        // With TZ set, glibc compares it with the value it took last and reads nothing when they agree.
        tzset();
        system_zone_loaded = false;
        return;
    }
    if (system_zone_loaded)
        return;
    tzset();
    system_zone_loaded = true;
}

}
