#include "console_settings.h"

#include "platform/profile.h"
#include "shell/settings.h"

#include <array>
#include <utility>

namespace cli {

void load_console_settings()
{
    shell::Settings& values = shell::settings();
    const shell::Settings defaults;
    values = defaults;
    constexpr std::array<std::pair<const char*, int shell::Settings::*>, 5> used { {
        { "RD", &shell::Settings::RD },
        { "CD", &shell::Settings::CD },
        { "DO", &shell::Settings::DO },
        { "UN", &shell::Settings::UN },
        { "MT", &shell::Settings::MT },
    } };
    for (auto [key, member] : used)
        values.*member = platform::get_private_profile_int("VORLEX20", key, defaults.*member, "VORLEX20.INI");
}

}
