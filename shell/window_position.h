#pragma once

#include "platform/ui/handles.h"

#include <vector>

// The main window's place on the desktop, kept as L and T in the settings file.
namespace shell {

// The saved position, or (0, 0) when a window of that width would have its
// title bar on no screen.
platform::ui::Point usable_window_position(platform::ui::Point saved, int width, int title_height,
                                           const std::vector<platform::ui::Rect>& screens);

// L and T from section VORLEX20 of VORLEX20.INI, 0 when missing.
platform::ui::Point saved_window_position();
void save_window_position(platform::ui::Point position);

}
