#pragma once

// Drawing with the old platform's operations on a paint context (from
// begin_paint, get_dc or a memory context). Text is ANSI and drawn without
// anti-aliasing, so that it has exactly the text colour, as on the old
// displays. The context keeps its selected font, pen, brush and colours.

#include "platform/ui/colour_ref.h"
#include "platform/ui/drawing_tools.h"
#include "platform/ui/handles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::ui {

enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// ExtTextOut options.
namespace text_option {
constexpr unsigned opaque = 0x0002;    // fill the rectangle with the background colour first
constexpr unsigned clipped = 0x0004;   // draw nothing outside the rectangle
}

enum class RasterOperation : std::uint32_t {
    SourceCopy = 0x00CC0020,
    SourceInvert = 0x00660046,
    DestinationInvert = 0x00550009,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
};

enum class Capability { HorizontalResolution, VerticalResolution, BitsPerPixel, Planes };

class DeviceContext {
public:
    // Borrows the context; whoever opened it closes it.
    explicit DeviceContext(PaintContext context);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // False for a context that is not open; every drawing call then does nothing.
    bool valid() const;
    PaintContext handle() const;

    ColourRef set_text_colour(ColourRef colour);
    ColourRef set_background_colour(ColourRef colour);
    BackgroundMode set_background_mode(BackgroundMode mode);
    ColourRef text_colour() const;
    ColourRef background_colour() const;

    // The empty handle selects the stock system font. Returns the previous one.
    FontHandle select_font(FontHandle font);
    Pen select_pen(Pen pen);
    Brush select_brush(Brush brush);

    // Width and cell height of the text in the selected font.
    Size text_extent(std::string_view text) const;
    // (x, y) is the top left corner of the first character cell.
    void text_out(int x, int y, std::string_view text);
    void ext_text_out(int x, int y, unsigned options, std::optional<Rect> rectangle, std::string_view text);

    void fill_rect(Rect rectangle, Brush brush);
    // A one-pixel frame just inside the rectangle.
    void frame_rect(Rect rectangle, Brush brush);
    // Outline with the selected pen, inside filled with the selected brush.
    void rectangle(Rect rectangle);
    Point move_to(Point point);
    // Draws from the current position up to, not including, the point.
    void line_to(Point point);

    ColourRef get_pixel(Point point) const;
    void set_pixel(Point point, ColourRef colour);

    bool bit_blt(Rect destination, const DeviceContext& source, Point source_origin,
                 RasterOperation operation = RasterOperation::SourceCopy);

    int device_caps(Capability capability) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}
