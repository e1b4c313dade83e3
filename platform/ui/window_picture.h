#pragma once

// A picture of a window as the user sees it, for the gallery of templates:
// the client area with a frame, and the title bar when the window has one.

#include "platform/ui/handles.h"

#include <string>

namespace platform::ui {

// Paints what is waiting to be painted, then writes a PNG file (host path).
bool save_window_picture(WindowHandle window, const std::string& host_path);

}
