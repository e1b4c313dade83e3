/*
 * Keeps the main window's corner across runs as two profile integers; saved_window_position
 * returns them unchecked, and usable_window_position tests a position against the screens it is
 * given.
 */
#include "shell/window_position.h"

#include "platform/settings_files/profile.h"

#include <algorithm>
#include <string>

namespace shell {

namespace {

constexpr const char* settings_file = "VORLEX20.INI";
constexpr const char* settings_section = "VORLEX20";

}

platform::ui::Point usable_window_position(platform::ui::Point saved, int width, int title_height,
                                           const std::vector<platform::ui::Rect>& screens)
{
    // A size of zero or less counts as one pixel, so the rectangle is never empty or inverted.
    platform::ui::Rect title{saved.x, saved.y, saved.x + std::max(width, 1), saved.y + std::max(title_height, 1)};
    for (const platform::ui::Rect& screen : screens) {
        // Touching edges do not count: on a screen spanning 0 to 1024, a title bar at x = 1023 is
        // kept, one at 1024 is not.
        bool overlaps = title.left < screen.right && screen.left < title.right && title.top < screen.bottom
            && screen.top < title.bottom;
        if (overlaps)
            return saved;
    }
    // Also reached when the screen list is empty.
    return platform::ui::Point{0, 0};
}

platform::ui::Point saved_window_position()
{
    return platform::ui::Point{platform::get_private_profile_int(settings_section, "L", 0, settings_file),
                               platform::get_private_profile_int(settings_section, "T", 0, settings_file)};
}

void save_window_position(platform::ui::Point position)
{
    // Not checked: a settings file that cannot be written loses only the position.
    platform::write_private_profile_string(settings_section, "L", std::to_string(position.x), settings_file);
    platform::write_private_profile_string(settings_section, "T", std::to_string(position.y), settings_file);
}

}
