#pragma once

// Inside platform/ui only: the fonts behind FontHandle values.

#include "platform/ui/handles.h"

#include <QFont>

#include <cstddef>
#include <optional>

namespace platform::ui {

FontHandle register_font(const QFont& font);
// A fixed-pitch font whose characters are made `cell_width` whole pixels
// wide, so that columns stay straight; the spacing is worked out when the
// font is first used, which spares the program's start the font's metrics.
FontHandle register_fixed_cell_font(const QFont& font, int cell_width);
std::optional<QFont> font_of(FontHandle font);
bool delete_font(FontHandle font);
std::size_t font_count();

// DejaVu Sans at the size of the old dialog font ("System 10").
QFont dialog_font();
FontHandle dialog_font_handle();
// The fixed-pitch list font is made from its description (logical_font.h).

}
