#pragma once

// The program's bitmaps by number (button faces are button id + k * 1000,
// k = 1 normal, 3 pressed, 5 focused; 2, 4, 6 the same for low-resolution
// displays and unused here) and its icons by name. Image files of our own,
// handed over as bytes of any format the display library reads (PNG, XPM).

#include <string_view>

namespace platform::ui {

bool register_bitmap(int number, std::string_view image_file_bytes);
// A drawing of the bitmap with `ratio` times the pixels each way, shown instead
// of scaling the bitmap on screens of that pixel ratio.
bool register_dense_bitmap(int number, int ratio, std::string_view image_file_bytes);
bool has_bitmap(int number);

// An icon static control (static_style::icon) shows the icon its text names.
bool register_icon(std::string_view name, std::string_view image_file_bytes);

}
