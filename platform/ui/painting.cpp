/*
 * Hands out numbered paint contexts, each with an open QPainter behind it, and decides when a
 * window is to be drawn again. A window that uses a surface draws into an image held in its
 * record: invalidate_rect gathers the area to draw, update_window sends Paint for it, and
 * begin_paint takes the area over and clears it. Other windows leave repainting to Qt and get a
 * transparent image from get_dc. A context stays in the table until end_paint, release_dc or one
 * of the closing functions ends its painter.
 */
#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/paint_target.h"
#include "platform/ui/internal/window_state.h"

#include <QPainter>

#include <map>

namespace platform::ui {

namespace {

// The painter belongs to the entry, the device does not: whoever opens a context must keep the
// device alive until the context is closed.
struct Target {
    QPaintDevice* device = nullptr;
    std::unique_ptr<QPainter> painter;
    WindowHandle window;
    bool overlay = false;
};

std::map<std::uint32_t, Target>& targets()
{
    static std::map<std::uint32_t, Target> open;
    return open;
}

std::uint32_t& last_target()
{
    static std::uint32_t last = 0;
    return last;
}

// Replaces the surface when the logical size or the pixel ratio has changed. The old picture is
// copied to the top left corner and new area is white, so a window that grows keeps what it
// showed. The size is at least 1 by 1, because an image without pixels is null and no painter can
// open on it.
void ensure_surface(WindowRecord& record)
{
    QSize size = record.widget ? record.widget->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
    qreal ratio = record.widget ? record.widget->devicePixelRatioF() : 1.0;
    if (record.surface.deviceIndependentSize() == QSizeF(size) && record.surface.devicePixelRatio() == ratio)
        return;
    QImage grown = surface_image(size, ratio, QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!record.surface.isNull()) {
        QPainter copy(&grown);
        copy.drawImage(0, 0, record.surface);
    }
    record.surface = grown;
}

QRect to_qt_rect(const Rect& rectangle)
{
    return QRect(rectangle.left, rectangle.top, rectangle.width(), rectangle.height());
}

PaintContext open_on(QPaintDevice* device, WindowHandle window, bool overlay)
{
    // Zero is skipped when the counter wraps, so no open context ever has the value 0.
    std::uint32_t value = ++last_target();
    if (value == 0)
        value = ++last_target();
    Target target;
    target.device = device;
    target.window = window;
    target.overlay = overlay;
    target.painter = std::make_unique<QPainter>(device);
    // A context without a window, or whose window is gone, keeps the painter's default font.
    if (WindowRecord* record = find_window_record(window)) {
        if (auto font = font_of(record->font))
            target.painter->setFont(*font);
    }
    targets()[value] = std::move(target);
    return PaintContext{value};
}

}

// Takes a logical size and allocates device pixels: 100 by 40 at a ratio of 1.5 gives 150 by 60.
// The pixels are not initialised, so callers must fill the image before it is shown.
QImage surface_image(QSize size, qreal ratio, QImage::Format format)
{
    QImage image((QSizeF(size) * ratio).toSize(), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QPainter* paint_target_painter(PaintContext context)
{
    auto found = targets().find(context.value);
    return found == targets().end() ? nullptr : found->second.painter.get();
}

QPaintDevice* paint_target_device(PaintContext context)
{
    auto found = targets().find(context.value);
    return found == targets().end() ? nullptr : found->second.device;
}

WindowHandle paint_target_window(PaintContext context)
{
    auto found = targets().find(context.value);
    return found == targets().end() ? WindowHandle{} : found->second.window;
}

PaintContext open_paint_target(QPaintDevice* device)
{
    if (!device)
        return {};
    return open_on(device, {}, false);
}

// A context that is unknown or already closed is ignored, so closing twice does nothing.
void close_paint_target(PaintContext context)
{
    auto found = targets().find(context.value);
    if (found == targets().end())
        return;
    if (found->second.painter && found->second.painter->isActive())
        found->second.painter->end();
    targets().erase(found);
}

std::size_t paint_target_count()
{
    return targets().size();
}

// destroy_window calls this before it erases the record, because the painters of get_dc and
// begin_paint point at the surface inside that record.
void close_all_paint_targets_of(WindowHandle window)
{
    std::erase_if(targets(), [window](auto& entry) {
        if (entry.second.window != window)
            return false;
        if (entry.second.painter && entry.second.painter->isActive())
            entry.second.painter->end();
        return true;
    });
}

void invalidate_rect(WindowHandle window, std::optional<Rect> rectangle, bool erase)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->widget)
        return;
    // Qt keeps its own list of areas to repaint for these widgets, so neither update_region nor
    // the erase flag is touched.
    if (!record->uses_surface) {
        if (rectangle)
            record->widget->update(to_qt_rect(*rectangle));
        else
            record->widget->update();
        return;
    }
    QRect whole = record->widget->rect();
    QRect area = rectangle ? to_qt_rect(*rectangle).intersected(whole) : whole;
    // A rectangle wholly outside the window is dropped. A window that has no area itself gets a
    // region of one pixel instead, because update_window takes an empty region to mean that
    // nothing is waiting.
    if (area.isEmpty() && !whole.isEmpty())
        return;
    record->update_region += area.isEmpty() ? QRect(0, 0, 1, 1) : area;
    // A wish to erase stays until begin_paint takes it; a later call with erase false does not
    // cancel it.
    record->erase_pending = record->erase_pending || erase;
}

void validate_rect(WindowHandle window, std::optional<Rect> rectangle)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return;
    if (rectangle)
        record->update_region -= to_qt_rect(*rectangle);
    else
        record->update_region = QRegion();
}

void update_window(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->widget)
        return;
    if (!record->uses_surface) {
        record->widget->repaint();
        return;
    }
    if (!record->update_region.isEmpty() && is_window_visible(window))
        send_message(window, MessageId::Paint);
}

void repaint_surface_now(WindowRecord& record)
{
    WindowHandle window = record.handle;
    invalidate_rect(window);
    update_window(window);
}

PaintContext begin_paint(WindowHandle window, PaintStruct& paint)
{
    paint = PaintStruct{};
    WindowRecord* record = find_window_record(window);
    if (!record || !record->uses_surface || !record->widget)
        return {};
    ensure_surface(*record);
    QRegion region = record->update_region.isEmpty() ? QRegion() : record->update_region;
    bool erase = record->erase_pending;
    // The region and the flag are cleared before any message goes out, so whatever is invalidated
    // while erasing or painting counts for the next round.
    record->update_region = QRegion();
    record->erase_pending = false;

    PaintContext context = open_on(&record->surface, window, false);
    // With an empty region the painter stays unclipped, and the paint rectangle below comes out
    // empty.
    QPainter* painter = paint_target_painter(context);
    if (!region.isEmpty())
        painter->setClipRegion(region);
    QRect bounds = region.isEmpty() ? QRect() : region.boundingRect();
    paint.context = context;
    // The right and bottom edges lie one past the last pixel, unlike those of QRect: left 90 and
    // width 10 give 100, where QRect::right() gives 99.
    paint.paint = Rect{bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
    paint.erase = erase;
    // The window's procedure may erase the background itself. The flag stays set only when it
    // answers 0, which leaves the erasing to the caller.
    if (erase && !region.isEmpty())
        paint.erase = send_message(window, MessageId::EraseBackground, context.value) == 0;
    return context;
}

void end_paint(WindowHandle window, const PaintStruct& paint)
{
    // The painter has to end first, so that the drawing is complete in the surface before the
    // widget is asked to show it.
    close_paint_target(paint.context);
    if (QWidget* widget = widget_of(window)) {
        QRect area(paint.paint.left, paint.paint.top, paint.paint.width(), paint.paint.height());
        if (area.isEmpty())
            return;
        widget->update(area);
    }
}

// Opens a context on the whole window, without clipping and without taking anything from the
// update region.
PaintContext get_dc(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->widget)
        return {};
    if (record->uses_surface) {
        ensure_surface(*record);
        return open_on(&record->surface, window, false);
    }
    // Controls keep what is drawn on them on a transparent layer above their face.
    QSize size = record->widget->size().expandedTo(QSize(1, 1));
    qreal ratio = record->widget->devicePixelRatioF();
    // After a change of size or ratio the layer starts again fully transparent; unlike in
    // ensure_surface, earlier drawing is not carried over.
    if (record->surface.deviceIndependentSize() != QSizeF(size) || record->surface.devicePixelRatio() != ratio) {
        record->surface = surface_image(size, ratio, QImage::Format_ARGB32_Premultiplied);
        record->surface.fill(Qt::transparent);
    }
    return open_on(&record->surface, window, true);
}

void release_dc(WindowHandle window, PaintContext context)
{
    close_paint_target(context);
    // Nothing records which part was drawn on, so the whole widget is refreshed.
    if (QWidget* widget = widget_of(window))
        widget->update();
}

}
