/*
 * Keeps one shared font handle, returned by reference so that a caller can set it, and hands it to
 * lists.
 */
#include "dialogs/list_font.h"

#include "platform/ui/window_system.h"

namespace dialogs {

platform::ui::FontHandle& list_font()
{
    static platform::ui::FontHandle font;
    return font;
}

void use_list_font(platform::ui::WindowHandle list)
{
    // The final 1 asks the list to redraw.
    if (list_font())
        platform::ui::send_message(list, platform::ui::MessageId::SetFont, list_font().value, 1);
}

}
