/*
 * Samples F1 on a dialog's own timer and opens its help topic; start and stop use the same dialog
 * and timer id, and the tick handler ignores ticks of other timers.
 */
#include "dialogs/help_key_polling.h"

#include "platform/ui/message.h"
#include "platform/ui/win_help.h"
#include "platform/ui/window_system.h"
#include "state/help_file_path.h"

namespace dialogs {

using namespace platform::ui;

void start_help_key_polling(WindowHandle dialog)
{
    set_timer(dialog, help_key_timer, help_key_period_milliseconds);
}

void stop_help_key_polling(WindowHandle dialog)
{
    kill_timer(dialog, help_key_timer);
}

bool poll_help_key(WindowHandle dialog, unsigned timer, std::uint32_t help_context)
{
    if (timer != help_key_timer)
        return false;
    // A negative key state means the key is down now, so a held F1 asks again at each tick.
    if (get_key_state(key::f1) < 0 && get_active_window() == dialog)
        show_help_topic(dialog, help_context);
    return true;
}

void show_help_topic(WindowHandle dialog, std::uint32_t help_context)
{
    win_help(dialog, state::help_file_path(), help_command::context, help_context);
}

}
