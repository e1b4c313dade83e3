#pragma once

#include "platform/ui/colour_ref.h"

// Brushes and pens: plain values; a device context keeps the selected ones.
namespace platform::ui {

struct Brush {
    ColourRef colour = colours::white;
    bool hollow = false;        // paints nothing
};

enum class PenStyle { Solid, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    ColourRef colour = colours::black;
};

// The stock objects of the old platform.
namespace stock {
constexpr Brush white_brush{colours::white};
constexpr Brush light_grey_brush{colours::light_grey};
constexpr Brush grey_brush{colours::grey};
constexpr Brush dark_grey_brush{colours::dark_grey};
constexpr Brush black_brush{colours::black};
constexpr Brush null_brush{colours::black, true};
constexpr Pen black_pen{PenStyle::Solid, 1, colours::black};
constexpr Pen white_pen{PenStyle::Solid, 1, colours::white};
constexpr Pen null_pen{PenStyle::Null, 1, colours::black};
}

}
