/*
 * Draws a decorative line or bevelled box chosen by the low four style bits. The widget keeps only
 * a window handle and looks the record up at each paint, so it reads the current style and draws
 * nothing once the record is gone. Messages take a separate path through the procedure, which adds
 * no handling of its own.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/controls/controls.h"

#include <QPainter>

namespace platform::ui {

namespace {

class ShadeWidget : public QWidget {
public:
    ShadeWidget(WindowHandle window, QWidget* parent) : QWidget(parent), m_window(window)
    {
        // Mouse events pass through to whatever lies beneath, so a group box around other controls
        // does not swallow their clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        WindowRecord* record = find_window_record(m_window);
        if (!record)
            return;
        QPainter painter(this);
        QRect area = rect();
        switch (record->style & 0x0F) {
        case shade_style::horizontal_dip:
        case shade_style::horizontal_bump: {
            // A dip draws shadow first and highlight below it; a bump swaps the two pens.
            bool dip = (record->style & 0x0F) == shade_style::horizontal_dip;
            painter.setPen(dip ? shadow_colour() : highlight_colour());
            painter.drawLine(0, 0, area.right(), 0);
            painter.setPen(dip ? highlight_colour() : shadow_colour());
            painter.drawLine(0, 1, area.right(), 1);
            break;
        }
        case shade_style::vertical_dip:
        case shade_style::vertical_bump: {
            bool dip = (record->style & 0x0F) == shade_style::vertical_dip;
            painter.setPen(dip ? shadow_colour() : highlight_colour());
            painter.drawLine(0, 0, 0, area.bottom());
            painter.setPen(dip ? highlight_colour() : shadow_colour());
            painter.drawLine(1, 0, 1, area.bottom());
            break;
        }
        case shade_style::raised_group:
            draw_bevel(painter, area, true);
            break;
        default:
            draw_bevel(painter, area, false);
            break;
        }
        draw_layer(painter, *record);
    }

private:
    WindowHandle m_window;
};

}

MessageResult shade_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    return default_window_procedure(window, id, word, long_parameter);
}

QWidget* make_shade_widget(WindowRecord& record, QWidget* parent)
{
    auto* widget = new ShadeWidget(record.handle, parent);
    // Qt stacks a new child on top, where it would cover siblings made earlier.
    widget->lower();
    return widget;
}

}
