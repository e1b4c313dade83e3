/*
 * Saves a window's current look: waiting Paint messages are dispatched, the widget is grabbed, and
 * a top-level window with a caption gets a drawn frame and title bar, since the grab holds only
 * what is inside the window.
 */
#include "platform/ui/window_picture.h"

#include "platform/ui/internal/colours.h"
#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/window_state.h"

#include <QPainter>

namespace platform::ui {

namespace {

// Dispatches one Paint message per round, for whichever window it is meant. The limit of 1000 ends
// the loop when a window invalidates itself each time it paints.
void paint_everything_waiting()
{
    Message message;
    for (int rounds = 0; rounds < 1000; ++rounds) {
        if (!peek_message(message, MessageFilter{{}, MessageId::Paint, MessageId::Paint}))
            return;
        dispatch_message(message);
    }
}

// A client of 200 by 100 with a title of 20 gives 208 by 128 logical pixels: 4 on each side, and
// the title above. At a ratio of 2 the image has 416 by 256 pixels.
QImage with_title_bar(const QImage& client, const std::string& caption)
{
    constexpr int border = 4;
    int title = get_system_metrics(SystemMetric::CaptionHeight);
    // The frame is laid out in logical pixels at the grab's own density, so that both match.
    QSize inner = client.deviceIndependentSize().toSize();
    qreal ratio = client.devicePixelRatio();
    QImage framed((QSizeF(inner.width() + 2 * border, inner.height() + 2 * border + title) * ratio).toSize(),
                  QImage::Format_RGB32);
    framed.setDevicePixelRatio(ratio);
    framed.fill(face_colour());
    QPainter painter(&framed);
    painter.setPen(dark_colour());
    // An outline drawn by drawRect covers one pixel more than the width and height given, hence
    // the 1 taken off to keep it inside the image.
    painter.drawRect(QRect(0, 0, inner.width() + 2 * border - 1, inner.height() + 2 * border + title - 1));
    // The inner line runs one pixel outside the title bar and client, which together start at (4,
    // 4).
    painter.drawRect(QRect(border - 1, border - 1, inner.width() + 1, inner.height() + title + 1));
    QRect bar(border, border, inner.width(), title);
    painter.fillRect(bar, selection_colour());
    QFont font = dialog_font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(bar, Qt::AlignCenter, to_qt(caption));
    painter.drawImage(border, border + title, client);
    return framed;
}

}

bool save_window_picture(WindowHandle window, const std::string& host_path)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->widget)
        return false;
    paint_everything_waiting();
    // Painting runs window procedures, which may have destroyed the window, so the record is
    // looked up again.
    record = find_window_record(window);
    if (!record || !record->widget)
        return false;
    // A window with a menu bar is shown with its bar.
    QImage client = desktop_widget(*record)->grab().toImage();
    // The caption style is compared as a whole, so a window that has only some of its bits gets no
    // title bar.
    bool titled = !record->is_child && (record->style & style::caption) == style::caption;
    QImage picture = titled ? with_title_bar(client, record->text) : client;
    return picture.save(QString::fromStdString(host_path), "PNG");
}

}
