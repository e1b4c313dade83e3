/*
 * Paints text labels, filled rectangles, frames and icons, with the shape picked by the kind bits
 * of the window's style. Each paint fetches the record again through the stored handle, so text,
 * style and enabled state are read fresh and a missing record paints nothing. The procedure leaves
 * all messages to the default handling.
 */
#include "platform/ui/internal/bitmap_images.h"
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/controls/controls.h"

#include <QPainter>

namespace platform::ui {

namespace {

class StaticWidget : public QWidget {
public:
    StaticWidget(WindowHandle window, QWidget* parent) : QWidget(parent), m_window(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        WindowRecord* record = find_window_record(m_window);
        if (!record)
            return;
        QPainter painter(this);
        // Style also carries flags such as no_prefix, which is tested on its own below.
        std::uint32_t kind = record->style & static_style::kind_mask;
        QRect area = rect();
        switch (kind) {
        case static_style::black_rectangle:
            painter.fillRect(area, dark_colour());
            break;
        case static_style::grey_rectangle:
            painter.fillRect(area, shadow_colour());
            break;
        case static_style::white_rectangle:
            painter.fillRect(area, highlight_colour());
            break;
        case static_style::icon:
            // For an icon the window text names the image and is not drawn; an unknown name leaves
            // the shape empty.
            if (auto image = icon_image(record->text))
                painter.drawImage(0, 0, *image);
            break;
        case static_style::black_frame:
        case static_style::grey_frame:
        case static_style::white_frame: {
            QColor colour = kind == static_style::black_frame ? dark_colour()
                          : kind == static_style::grey_frame  ? shadow_colour()
                                                              : highlight_colour();
            painter.setPen(colour);
            // A one-pixel outline covers one pixel more than the rectangle's size, so a 10 by 10
            // widget passes 9 by 9 and fills columns 0 to 9.
            painter.drawRect(area.adjusted(0, 0, -1, -1));
            break;
        }
        default: {
            // Center, right and left kinds wrap at word breaks; any other kind stays left-aligned
            // without wrapping.
            int alignment = Qt::AlignTop;
            if (kind == static_style::center)
                alignment |= Qt::AlignHCenter | Qt::TextWordWrap;
            else if (kind == static_style::right)
                alignment |= Qt::AlignRight | Qt::TextWordWrap;
            else if (kind == static_style::left)
                alignment |= Qt::AlignLeft | Qt::TextWordWrap;
            else
                alignment |= Qt::AlignLeft;
            painter.setFont(font());
            draw_mnemonic_text(painter, area, alignment, record->text, !(record->style & static_style::no_prefix),
                               record->enabled);
            break;
        }
        }
        // Comes after the switch so that it paints over the shape.
        draw_layer(painter, *record);
    }

private:
    WindowHandle m_window;
};

}

MessageResult static_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    return default_window_procedure(window, id, word, long_parameter);
}

QWidget* make_static_widget(WindowRecord& record, QWidget* parent)
{
    return new StaticWidget(record.handle, parent);
}

}
