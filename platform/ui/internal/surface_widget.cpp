/*
 * Shows a window's surface image on screen and keeps that image as large as the widget. Both
 * handlers look the record up by handle each time and cope with its absence.
 */
#include "platform/ui/internal/surface_widget.h"

#include "platform/ui/internal/paint_target.h"
#include "platform/ui/internal/window_internals.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform::ui {

SurfaceWidget::SurfaceWidget(WindowHandle window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
{
    // Qt then does not clear the area first, so paintEvent must cover it all itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    WindowRecord* record = find_window_record(m_window);
    QPainter painter(this);
    if (!record || record->surface.isNull()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    // The surface may be denser than the widget's logical pixels; drawn at its logical size.
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), record->surface);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    WindowRecord* record = find_window_record(m_window);
    if (!record)
        return;
    // At least 1 by 1, since an image without any pixels would be null.
    QImage grown = surface_image(size().expandedTo(QSize(1, 1)), devicePixelRatioF(), QImage::Format_RGB32);
    grown.fill(Qt::white);
    // The old picture stays at the top left: growing from 200 to 300 wide leaves a white strip of
    // 100 until the window is painted again.
    if (!record->surface.isNull()) {
        QPainter copy(&grown);
        copy.drawImage(0, 0, record->surface);
    }
    record->surface = grown;
    invalidate_rect(m_window);
}

}
