/*
 * Turns a font description into a registered QFont. create_font picks the family by pitch, lets
 * pixel_size_for convert the width or height into a pixel size, and registers the result, with a
 * fixed cell width where one was asked for.
 */
#include "platform/ui/internal/logical_font.h"

#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/program_fonts.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// DejaVu Sans Mono: advance of every character, and the cell (ascent + descent), per pixel of size.
constexpr double mono_advance_per_pixel = 0.6021;
constexpr double cell_height_per_pixel = 1.1641;
constexpr int smallest_pixel_size = 6;

bool wants_fixed_pitch(const LogicalFont& description)
{
    return (description.pitch_and_family & 0x3) == fixed_pitch;
}

// For a fixed pitch the width wins over the height: width 6 gives 6 / 0.6021 = 9.97, so 10 pixels,
// whatever the height says. A cell height of 16 gives 16 / 1.1641 = 13.7, so 14.
int pixel_size_for(const LogicalFont& description, int default_pixel_size)
{
    int size = default_pixel_size;
    if (wants_fixed_pitch(description) && description.width > 0)
        size = int(std::lround(description.width / mono_advance_per_pixel));
    else if (description.height < 0)
        size = -description.height;
    else if (description.height > 0)
        size = int(std::lround(description.height / cell_height_per_pixel));
    return std::max(size, smallest_pixel_size);
}

}

LogicalFont list_font_description()
{
    LogicalFont font;
    font.height = 6;
    font.width = 6;
    font.weight = 400;
    font.pitch_and_family = fixed_pitch;
    font.face_name = "System";
    return font;
}

FontHandle create_font(const LogicalFont& description)
{
    // Loading comes first because it may replace the family names read below.
    if (!load_program_fonts())
        return {};
    bool fixed = wants_fixed_pitch(description);
    QFont base = dialog_font();
    QFont font(QString::fromStdString(fixed ? fixed_pitch_family() : proportional_family()));
    // A variable-pitch System font of height 0 takes the dialog font's own size, and the size
    // floor is not applied.
    if (!fixed && description.face_name == "System" && description.height == 0)
        font = base;
    else
        font.setPixelSize(pixel_size_for(description, base.pixelSize() > 0 ? base.pixelSize() : 13));
    font.setFixedPitch(fixed);
    // Weight 0 counts as 400 before the clamp, which would otherwise make it 100.
    font.setWeight(QFont::Weight(std::clamp(description.weight == 0 ? 400 : description.weight, 100, 900)));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strike_out);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoAntialias);
    // Whole pixels per character, so that columns of a list stay straight.
    if (fixed && description.width > 0)
        return register_fixed_cell_font(font, description.width);
    return register_font(font);
}

}
