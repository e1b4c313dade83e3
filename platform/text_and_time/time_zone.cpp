#include "platform/text_and_time/time_zone.h"

#include <time.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

void load_time_zone()
{
    static std::mutex guard;
    static bool loaded = false;
    static std::optional<std::string> loaded_zone;   // TZ when the rules were taken; nullopt when unset

    std::lock_guard lock(guard);
    const char* zone = std::getenv("TZ");
    if (loaded && (zone ? loaded_zone == zone : !loaded_zone))
        return;
    tzset();
    loaded = true;
    loaded_zone = zone ? std::optional<std::string>(zone) : std::nullopt;
}

}
