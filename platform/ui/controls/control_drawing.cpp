/*
 * Holds the drawing that the controls share: bevelled edges, label text with an underlined
 * mnemonic, and the image kept in a window's record. draw_mnemonic_text converts the text and
 * picks the colours, then tries to draw one line with an underline of its own and leaves wrapped
 * or unmarked text to Qt. mnemonic_of applies the same '&' rules to the raw bytes, for matching
 * keys.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/text_and_time/charset.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ui {

// Draws width nested rings, each one pixel further in. Swapping the light and dark colours turns a
// raised edge into a sunken one. The painter is left with the last pen, so callers set their own
// afterwards.
void draw_bevel(QPainter& painter, const QRect& rectangle, bool raised, int width)
{
    QColor top_left = raised ? highlight_colour() : shadow_colour();
    QColor bottom_right = raised ? shadow_colour() : highlight_colour();
    QRect r = rectangle;
    for (int i = 0; i < width; ++i) {
        painter.setPen(top_left);
        // The top and left lines stop a pixel short, which leaves the shared corners to the bottom
        // and right colour.
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(bottom_right);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

namespace {

// The text as shown (each "&&" one "&", the single "&" gone) and where its mnemonic stands, or -1.
std::pair<QString, qsizetype> without_mnemonic(const QString& text)
{
    QString shown;
    qsizetype mnemonic = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' at the very end marks no letter and is kept as text.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            // The first mark wins. "A&&B &Copy" is shown as "A&B Copy" with the mnemonic at 4.
            if (text[i] != QLatin1Char('&') && mnemonic < 0)
                mnemonic = shown.size();
        }
        shown += text[i];
    }
    return {shown, mnemonic};
}

// How far below the baseline the letter's ink reaches as drawn (hinted and smoothed), in
// device-independent pixels; the font's box for a letter can end a row short of that.
int lowest_ink_below_baseline(const QPainter& painter, QChar letter)
{
    QFontMetrics metrics(painter.font());
    qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // Two spare pixels on each side catch ink that goes beyond the letter's box; the baseline then
    // lies at 2 + ascent.
    QSize size(metrics.horizontalAdvance(letter) + 4, metrics.height() + 4);
    QImage probe((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    probe.setDevicePixelRatio(ratio);
    probe.fill(Qt::transparent);
    {
        QPainter drawing(&probe);
        drawing.setFont(painter.font());
        drawing.setPen(Qt::black);
        drawing.drawText(QPoint(2, 2 + metrics.ascent()), QString(letter));
    }
    // Searches upwards, so the first row with ink is the lowest. At ratio 1 with ascent 12, ink in
    // row 16 gives 17 - 1 - 2 - 12 = 2. A letter without ink gives 0.
    for (int row = probe.height() - 1; row >= 0; --row)
        for (int column = 0; column < probe.width(); ++column)
            if (qAlpha(probe.pixel(column, row)) != 0)
                return int(std::ceil((row + 1) / ratio)) - 1 - 2 - metrics.ascent();
    return 0;
}

// One line of text with its mnemonic underlined below the letter's lowest ink, so that
// a descender ("J", "j", "g") keeps its shape instead of being crossed.
bool draw_one_line_with_mnemonic(QPainter& painter, const QRect& rectangle, int alignment, const QString& text)
{
    auto [shown, mnemonic] = without_mnemonic(text);
    QFontMetrics metrics = painter.fontMetrics();
    QRect bounds = painter.boundingRect(rectangle, alignment, shown);
    // Returns before anything is drawn, so the caller can draw the whole text itself without
    // doubling it.
    if (mnemonic < 0 || bounds.height() >= 2 * metrics.height())
        return false;
    painter.drawText(rectangle, alignment, shown);
    // A line is laid out with its leading above the ascent.
    int baseline = bounds.top() + bounds.height() - metrics.descent();
    // Ink that reaches 2 below the baseline puts the line at 4 or lower, which leaves a clear row
    // between them.
    int below = std::max(metrics.underlinePos(), lowest_ink_below_baseline(painter, shown[mnemonic]) + 2);
    int left = bounds.left() + metrics.horizontalAdvance(shown.left(mnemonic));
    painter.fillRect(QRect(left, baseline + below, metrics.horizontalAdvance(shown[mnemonic]),
                           std::max(metrics.lineWidth(), 1)),
                     painter.pen().color());
    return true;
}

void draw_text_with_mnemonic(QPainter& painter, const QRect& rectangle, int alignment, const QString& text)
{
    if (!draw_one_line_with_mnemonic(painter, rectangle, alignment, text))
        painter.drawText(rectangle, alignment | Qt::TextShowMnemonic, text);
}

}

void draw_mnemonic_text(QPainter& painter, const QRect& rectangle, int alignment, const std::string& ansi_text,
                        bool show_prefix, bool enabled)
{
    QString text = to_qt(ansi_text);
    // A doubled '&' is shown as one and marks nothing, so the text appears as written.
    if (!show_prefix)
        text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    if (!enabled) {
        // Disabled text is drawn twice: a light copy one pixel down and to the right, then the
        // grey text over it, which looks engraved. The reverse order would cover the grey.
        painter.setPen(highlight_colour());
        draw_text_with_mnemonic(painter, rectangle.translated(1, 1), alignment, text);
        painter.setPen(grey_text_colour());
    } else {
        painter.setPen(dark_colour());
    }
    draw_text_with_mnemonic(painter, rectangle, alignment, text);
}

void draw_layer(QPainter& painter, const WindowRecord& record)
{
    if (!record.uses_surface && !record.surface.isNull())
        painter.drawImage(0, 0, record.surface);
}

// Gives the letter in upper case for comparing with a key, or 0 if there is none: "Save && &Exit"
// gives 'E'.
char mnemonic_of(const std::string& ansi_text)
{
    for (std::size_t i = 0; i + 1 < ansi_text.size(); ++i) {
        if (ansi_text[i] != '&')
            continue;
        if (ansi_text[i + 1] == '&') {
            // Skips the second '&' as well, or "&&X" would wrongly yield 'X'.
            ++i;
            continue;
        }
        return ansi_upper_char(ansi_text[i + 1]);
    }
    return 0;
}

}
