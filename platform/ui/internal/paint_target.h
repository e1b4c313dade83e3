#pragma once

// Inside platform/ui only: the Qt objects behind a PaintContext.

#include "platform/ui/handles.h"

#include <cstddef>
#include <QImage>

class QPainter;
class QPaintDevice;

namespace platform::ui {

// The painter of a context from begin_paint or get_dc, set up with the
// window's font and clipped to its client area (to the invalid area during
// Paint); nullptr for a context that is not open.
QPainter* paint_target_painter(PaintContext context);
QPaintDevice* paint_target_device(PaintContext context);
WindowHandle paint_target_window(PaintContext context);

// A window's surface: size in device-independent pixels, drawn at the
// screen's pixel ratio so that text and lines stay sharp on dense screens.
QImage surface_image(QSize size, qreal ratio, QImage::Format format);

// Contexts of other kinds (memory contexts of the device-context code) are
// opened here too, so that every context has one numbering.
PaintContext open_paint_target(QPaintDevice* device);
void close_paint_target(PaintContext context);
// Contexts open now.
std::size_t paint_target_count();

}
