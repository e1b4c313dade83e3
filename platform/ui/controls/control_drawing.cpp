#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/text_and_time/charset.h"

#include <QPainter>

namespace platform::ui {

void draw_bevel(QPainter& painter, const QRect& rectangle, bool raised, int width)
{
    QColor top_left = raised ? highlight_colour() : shadow_colour();
    QColor bottom_right = raised ? shadow_colour() : highlight_colour();
    QRect r = rectangle;
    for (int i = 0; i < width; ++i) {
        painter.setPen(top_left);
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(bottom_right);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

void draw_mnemonic_text(QPainter& painter, const QRect& rectangle, int alignment, const std::string& ansi_text,
                        bool show_prefix, bool enabled)
{
    QString text = to_qt(ansi_text);
    if (!show_prefix)
        text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    int flags = alignment | Qt::TextShowMnemonic;
    if (!enabled) {
        painter.setPen(highlight_colour());
        painter.drawText(rectangle.translated(1, 1), flags, text);
        painter.setPen(grey_text_colour());
    } else {
        painter.setPen(dark_colour());
    }
    painter.drawText(rectangle, flags, text);
}

void draw_layer(QPainter& painter, const WindowRecord& record)
{
    if (!record.uses_surface && !record.surface.isNull())
        painter.drawImage(0, 0, record.surface);
}

char mnemonic_of(const std::string& ansi_text)
{
    for (std::size_t i = 0; i + 1 < ansi_text.size(); ++i) {
        if (ansi_text[i] != '&')
            continue;
        if (ansi_text[i + 1] == '&') {
            ++i;
            continue;
        }
        return ansi_upper_char(ansi_text[i + 1]);
    }
    return 0;
}

}
