/*
 * Provides device-context drawing on top of a QPainter looked up once from the paint context.
 * Colours, font, pen, brush and position live in State; the setters swap a value in and return the
 * old one, so a caller can restore it later, and drawing calls read whatever is selected at that
 * moment. Calls that alter the painter's own settings wrap them in save and restore. Reading
 * pixels takes another route, through the target's device, which is looked up at each call.
 */
#include "platform/ui/device_context.h"

#include "platform/text_and_time/charset.h"
#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/paint_target.h"
#include "platform/ui/internal/program_fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <vector>

namespace platform::ui {

namespace {

QColor to_qcolor(ColourRef colour)
{
    return QColor(red_of(colour), green_of(colour), blue_of(colour));
}

QRect to_qrect(Rect rectangle)
{
    // Width and height are passed because QRect counts its right and bottom edges as inclusive.
    return QRect(rectangle.left, rectangle.top, rectangle.width(), rectangle.height());
}

QString from_ansi(std::string_view text)
{
    std::string utf8 = ansi_to_utf8(text);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The pixels of a device as an image: the image itself when it is one.
std::optional<QImage> device_pixels(QPaintDevice* device)
{
    if (!device)
        return std::nullopt;
    switch (device->devType()) {
    case QInternal::Image:
        return *static_cast<QImage*>(device);
    case QInternal::Pixmap:
        return static_cast<QPixmap*>(device)->toImage();
    case QInternal::Widget:
        // grab renders the widget into a pixmap, running its paint code, so every read from a
        // widget is costly.
        return static_cast<QWidget*>(device)->grab().toImage();
    default:
        return std::nullopt;
    }
}

// In the device-independent pixels that drawing uses; an image counts its pixels at its own ratio.
QSize logical_size(QPaintDevice* device)
{
    // An image 200 pixels wide at ratio 2 counts as 100.
    if (device->devType() == QInternal::Image)
        return static_cast<QImage*>(device)->deviceIndependentSize().toSize();
    return QSize(device->width(), device->height());
}

// Bresenham's points from start up to, not including, end.
std::vector<QPoint> line_points(Point start, Point end)
{
    std::vector<QPoint> points;
    // dy is kept negative so one error term serves both axes. From (0,0) to (3,1) the error starts
    // at 2 and the points are (0,0), (1,0) and (2,1). Equal ends give an empty list.
    int dx = std::abs(end.x - start.x), dy = -std::abs(end.y - start.y);
    int step_x = start.x < end.x ? 1 : -1, step_y = start.y < end.y ? 1 : -1;
    int error = dx + dy;
    Point point = start;
    while (point != end) {
        points.emplace_back(point.x, point.y);
        // Both tests must use this value from before either step changes the error.
        int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            point.x += step_x;
        }
        if (doubled <= dx) {
            error += dx;
            point.y += step_y;
        }
    }
    return points;
}

}

struct DeviceContext::State {
    PaintContext context;
    QPainter* painter = nullptr;
    ColourRef text = colours::black;
    ColourRef background = colours::white;
    BackgroundMode mode = BackgroundMode::Opaque;
    FontHandle font;
    Pen pen = stock::black_pen;
    Brush brush = stock::white_brush;
    Point position;

    QFont text_font() const
    {
        // No font selected, or a handle that no longer resolves, falls back to the dialog font.
        std::optional<QFont> selected = font ? font_of(font) : std::nullopt;
        QFont result = selected ? *selected : dialog_font();
        result.setStyleStrategy(QFont::NoAntialias);
        return result;
    }
};

DeviceContext::DeviceContext(PaintContext context)
    : m_state(std::make_unique<State>())
{
    load_program_fonts();
    m_state->context = context;
    m_state->painter = paint_target_painter(context);
}

DeviceContext::~DeviceContext() = default;

// Drawing calls check the painter themselves, so an invalid context still accepts selections and
// measures text while its drawing does nothing.
bool DeviceContext::valid() const
{
    return m_state->painter != nullptr;
}

PaintContext DeviceContext::handle() const
{
    return m_state->context;
}

ColourRef DeviceContext::set_text_colour(ColourRef colour)
{
    return std::exchange(m_state->text, colour);
}

ColourRef DeviceContext::set_background_colour(ColourRef colour)
{
    return std::exchange(m_state->background, colour);
}

BackgroundMode DeviceContext::set_background_mode(BackgroundMode mode)
{
    return std::exchange(m_state->mode, mode);
}

ColourRef DeviceContext::text_colour() const
{
    return m_state->text;
}

ColourRef DeviceContext::background_colour() const
{
    return m_state->background;
}

FontHandle DeviceContext::select_font(FontHandle font)
{
    return std::exchange(m_state->font, font);
}

Pen DeviceContext::select_pen(Pen pen)
{
    return std::exchange(m_state->pen, pen);
}

Brush DeviceContext::select_brush(Brush brush)
{
    return std::exchange(m_state->brush, brush);
}

Size DeviceContext::text_extent(std::string_view text) const
{
    // Uses the same font as ext_text_out, so the extent equals the background box painted there.
    QFontMetrics metrics(m_state->text_font());
    return {metrics.horizontalAdvance(from_ansi(text)), metrics.height()};
}

void DeviceContext::text_out(int x, int y, std::string_view text)
{
    ext_text_out(x, y, 0, std::nullopt, text);
}

void DeviceContext::ext_text_out(int x, int y, unsigned options, std::optional<Rect> rectangle, std::string_view text)
{
    QPainter* painter = m_state->painter;
    if (!painter)
        return;
    painter->save();
    // Intersecting keeps any clip already on the painter in force.
    if (rectangle && (options & text_option::clipped))
        painter->setClipRect(to_qrect(*rectangle), Qt::IntersectClip);
    if (rectangle && (options & text_option::opaque))
        painter->fillRect(to_qrect(*rectangle), to_qcolor(m_state->background));
    QFont font = m_state->text_font();
    QFontMetrics metrics(font);
    QString characters = from_ansi(text);
    // Separate from the opaque option above: the mode fills only the box behind the characters,
    // the option fills the caller's whole rectangle, and both may apply.
    if (m_state->mode == BackgroundMode::Opaque)
        painter->fillRect(QRect(x, y, metrics.horizontalAdvance(characters), metrics.height()),
                          to_qcolor(m_state->background));
    painter->setFont(font);
    painter->setPen(to_qcolor(m_state->text));
    // y is the top of the text, but drawText takes the baseline: y 10 with ascent 12 draws at 22.
    painter->drawText(QPoint(x, y + metrics.ascent()), characters);
    painter->restore();
}

// frame_rect, rectangle and set_pixel all paint through here, so they share its checks for a
// missing painter, a hollow brush and an empty rectangle.
void DeviceContext::fill_rect(Rect rectangle, Brush brush)
{
    if (m_state->painter && !brush.hollow && !rectangle.empty())
        m_state->painter->fillRect(to_qrect(rectangle), to_qcolor(brush.colour));
}

void DeviceContext::frame_rect(Rect rectangle, Brush brush)
{
    if (rectangle.empty())
        return;
    const Rect& r = rectangle;
    // Right and bottom are exclusive, so a frame from 0 to 10 paints rows and columns 0 and 9.
    fill_rect({r.left, r.top, r.right, r.top + 1}, brush);
    fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, brush);
    fill_rect({r.left, r.top, r.left + 1, r.bottom}, brush);
    fill_rect({r.right - 1, r.top, r.right, r.bottom}, brush);
}

void DeviceContext::rectangle(Rect rectangle)
{
    const Pen& pen = m_state->pen;
    // A pen of width 0 still draws one pixel; a null pen gives no border and lets the brush fill
    // the full area. The border grows inwards: 0 to 10 with width 2 fills 2 to 8 and frames at
    // insets 0 and 1.
    int edge = pen.style == PenStyle::Null ? 0 : std::max(pen.width, 1);
    fill_rect({rectangle.left + edge, rectangle.top + edge, rectangle.right - edge, rectangle.bottom - edge},
              m_state->brush);
    Brush outline{pen.colour};
    for (int inset = 0; inset < edge; ++inset)
        frame_rect({rectangle.left + inset, rectangle.top + inset, rectangle.right - inset, rectangle.bottom - inset},
                   outline);
}

Point DeviceContext::move_to(Point point)
{
    return std::exchange(m_state->position, point);
}

void DeviceContext::line_to(Point point)
{
    QPainter* painter = m_state->painter;
    // The position moves on even when nothing can be drawn, so a following line starts in the
    // right place.
    Point start = std::exchange(m_state->position, point);
    if (!painter || m_state->pen.style == PenStyle::Null)
        return;
    painter->save();
    if (m_state->pen.width <= 1) {
        // Plotting the points leaves out the end pixel, which drawLine would include. A polyline
        // therefore needs no special care at its joints, but its last pixel stays unpainted.
        std::vector<QPoint> points = line_points(start, point);
        painter->setPen(QPen(to_qcolor(m_state->pen.colour), 1));
        painter->drawPoints(points.data(), int(points.size()));
    } else {
        // Wide lines do include the end, and the square cap extends them half a width past both
        // ends.
        painter->setPen(QPen(to_qcolor(m_state->pen.colour), m_state->pen.width, Qt::SolidLine, Qt::SquareCap));
        painter->drawLine(QPoint(start.x, start.y), QPoint(point.x, point.y));
    }
    painter->restore();
}

ColourRef DeviceContext::get_pixel(Point point) const
{
    std::optional<QImage> pixels = device_pixels(paint_target_device(m_state->context));
    // All bits set marks a failed read, either for lack of a device or for a point outside it.
    if (!pixels)
        return 0xFFFFFFFF;
    // Points are logical while the image is dense: (10,5) at ratio 2 reads pixel (20,10).
    QPoint dense = (QPointF(point.x, point.y) * pixels->devicePixelRatio()).toPoint();
    if (!pixels->valid(dense))
        return 0xFFFFFFFF;
    QRgb value = pixels->pixel(dense);
    return rgb(qRed(value), qGreen(value), qBlue(value));
}

void DeviceContext::set_pixel(Point point, ColourRef colour)
{
    fill_rect({point.x, point.y, point.x + 1, point.y + 1}, Brush{colour});
}

// Returns false without drawing when there is no painter, the destination is empty, or a copying
// operation cannot read its source. The other three operations ignore the source.
bool DeviceContext::bit_blt(Rect destination, const DeviceContext& source, Point source_origin,
                            RasterOperation operation)
{
    QPainter* painter = m_state->painter;
    if (!painter || destination.empty())
        return false;
    QRect target = to_qrect(destination);
    painter->save();
    switch (operation) {
    case RasterOperation::Blackness:
        painter->fillRect(target, Qt::black);
        break;
    case RasterOperation::Whiteness:
        painter->fillRect(target, Qt::white);
        break;
    case RasterOperation::DestinationInvert:
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        // The mode inverts what is already there, so the black only marks out the area.
        painter->fillRect(target, Qt::black);
        break;
    case RasterOperation::SourceCopy:
    case RasterOperation::SourceInvert: {
        std::optional<QImage> pixels = device_pixels(paint_target_device(source.m_state->context));
        if (!pixels) {
            painter->restore();
            return false;
        }
        qreal ratio = pixels->devicePixelRatio();
        // The source block takes the destination's size, so nothing is stretched to fit.
        QRectF from(source_origin.x, source_origin.y, destination.width(), destination.height());
        // A 20 by 20 block at (10,10) with ratio 2 copies 40 by 40 pixels from (20,20), and the
        // ratio set next brings it back to 20 by 20 when drawn. Being a separate copy, it also
        // allows source and destination to be the same device.
        QImage block = pixels->copy(QRectF(from.topLeft() * ratio, from.size() * ratio).toRect());
        block.setDevicePixelRatio(ratio);
        // A picture with fewer pixels than the target is scaled smoothly rather than doubled.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, ratio < painter->device()->devicePixelRatio());
        painter->setCompositionMode(operation == RasterOperation::SourceCopy
                                        ? QPainter::CompositionMode_Source
                                        : QPainter::RasterOp_SourceXorDestination);
        painter->drawImage(target.topLeft(), block);
        break;
    }
    }
    painter->restore();
    return true;
}

int DeviceContext::device_caps(Capability capability) const
{
    QPaintDevice* device = paint_target_device(m_state->context);
    if (!device)
        return 0;
    switch (capability) {
    case Capability::HorizontalResolution:
        // Sizes are in the units drawing uses, not in dense pixels.
        return logical_size(device).width();
    case Capability::VerticalResolution:
        return logical_size(device).height();
    case Capability::BitsPerPixel:
        return device->depth();
    case Capability::Planes:
        return 1;
    }
    return 0;
}

}
