#pragma once

#include "platform/ui/handles.h"

#include <optional>
#include <vector>

// What the display offers, as an information context for "DISPLAY" tells it.
namespace platform::ui {

struct DisplayCapabilities {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int planes = 1;
    bool monochrome() const { return bits_per_pixel == 1 && planes == 1; }
};

// nullopt before the window system started (no display to ask).
std::optional<DisplayCapabilities> display_capabilities();

// The desktop area of every screen, in screen pixels; empty before the window system started.
std::vector<Rect> screen_rectangles();

}
