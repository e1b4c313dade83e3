/*
 * Ends a dialog on the OK command; false tells the caller that the command was not consumed.
 */
#include "dialogs/information_dialog_ok.h"

#include "platform/ui/dialogs.h"

namespace dialogs {

bool end_on_ok(platform::ui::WindowHandle dialog, platform::ui::WordParam command)
{
    if (command != platform::ui::id_ok)
        return false;
    platform::ui::end_dialog(dialog, 0);
    return true;
}

}
