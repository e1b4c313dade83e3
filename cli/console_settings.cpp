/*
 * Resets the shared settings to their defaults, then overlays the five integer options the console
 * uses from the settings file.
 */
#include "cli/console_settings.h"

#include "platform/settings_files/profile.h"
#include "state/settings.h"

#include <array>
#include <utility>

namespace cli {

void load_console_settings()
{
    state::Settings& values = state::settings();
    const state::Settings defaults;
    // The whole structure is reset, so options not listed below also hold defaults, whatever was
    // set before.
    values = defaults;
    constexpr std::array<std::pair<const char*, int state::Settings::*>, 5> used { {
        { "RD", &state::Settings::RD },
        { "CD", &state::Settings::CD },
        { "DO", &state::Settings::DO },
        { "UN", &state::Settings::UN },
        { "MT", &state::Settings::MT },
    } };
    for (auto [key, member] : used)
        values.*member = platform::get_private_profile_int("VORLEX20", key, defaults.*member, "VORLEX20.INI");
}

}
