/*
 * Passes the list font description to create_font and returns its handle.
 */
#include "platform/ui/list_font.h"

#include "platform/ui/internal/logical_font.h"

namespace platform::ui {

FontHandle create_list_font()
{
    return create_font(list_font_description());
}

}
