/*
 * Positions a dialog from its own size and the screen's, then runs one text replacement over the
 * dialog and its child windows.
 */
#include "installer/dialog_preparation.h"

#include "installer/script_lookups.h"
#include "installer/setup_script.h"

#include "platform/ui/window_system.h"

#include <cstdint>
#include <string>

namespace installer {

using namespace platform::ui;

namespace {

void replace_from_script(WindowHandle window)
{
    // The text is cut to max_field_length before the lookup, so a longer one is looked up by its
    // beginning.
    std::string text = get_window_text(window).substr(0, max_field_length);
    std::string value;
    if (!text.empty() && lookup_dotted(text, value))
        set_window_text(window, value);
}

}

void prepare_dialog(WindowHandle dialog)
{
    Rect frame = get_window_rect(dialog);
    auto width = static_cast<std::int16_t>(frame.width());
    auto height = static_cast<std::int16_t>(frame.height());
    auto screen_width = static_cast<std::int16_t>(get_system_metrics(SystemMetric::ScreenWidth));
    auto screen_height = static_cast<std::int16_t>(get_system_metrics(SystemMetric::ScreenHeight));
    // A 400 by 300 dialog on a 640 by 480 screen goes to x = 240 / 2 = 120 and y = 180 / 3 = 60;
    // one 40 wider than the screen starts at x = -20.
    auto x = static_cast<std::int16_t>(static_cast<std::int16_t>(screen_width - width) / 2);
    auto y = static_cast<std::int16_t>(static_cast<std::int16_t>(screen_height - height) / 3);
    move_window(dialog, Rect{x, y, x + width, y + height}, false);

    replace_from_script(dialog);
    for (WindowHandle child : enum_child_windows(dialog))
        replace_from_script(child);
}

}
