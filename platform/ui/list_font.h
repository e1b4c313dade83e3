#pragma once

#include "platform/ui/handles.h"

namespace platform::ui {

// A new font from the program's fixed-pitch list font description (height 6,
// width 6, fixed pitch, "System"); empty when the fonts cannot be loaded.
FontHandle create_list_font();

}
