#pragma once

#include "platform/ui/handles.h"

// The fixed-pitch font that the start-up makes once and the column-formatted
// lists of the operation dialogs are given.
namespace dialogs {

platform::ui::FontHandle& list_font();

// Gives the list box the list font, when one has been made.
void use_list_font(platform::ui::WindowHandle list);

}
