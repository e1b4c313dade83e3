/*
 * Shows a modal box whose look and answers follow from one style word. The style yields a list of
 * button ids and an icon name, the text is measured in dialog units, and from these a dialog
 * template is laid out in memory and run by the dialog manager. The button list ties the steps
 * together: its order gives the row from left to right, the default button is an index into it,
 * and only ids in it can close the box. Layout is in dialog units, while drawing the icon and
 * placing the finished window are in pixels.
 */
#include "platform/ui/message_box.h"

#include "platform/text_and_time/charset.h"
#include "platform/ui/bitmaps.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/internal/bitmap_images.h"
#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_system.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

namespace box = message_box_style;

// Dialog units: the margins, the widest text line, the button size.
constexpr int margin = 8;
constexpr int icon_units = 20;
constexpr int widest_text = 200;
constexpr int button_width = 44;
constexpr int button_height = 20;
constexpr int button_gap = 6;

// The ids stand in the order shown, left to right. The list has at least one entry, which the
// `buttons.size() - 1` calculations rely on; an unlisted value such as 0x0006 gives OK alone.
std::vector<int> buttons_of(std::uint32_t style)
{
    switch (style & box::buttons_mask) {
    case box::ok_cancel: return {id_ok, id_cancel};
    case box::abort_retry_ignore: return {id_abort, id_retry, id_ignore};
    case box::yes_no_cancel: return {id_yes, id_no, id_cancel};
    case box::yes_no: return {id_yes, id_no};
    case box::retry_cancel: return {id_retry, id_cancel};
    default: return {id_ok};
    }
}

// The system's icons, drawn here: a sign with one character in it.
std::string icon_name(std::uint32_t style)
{
    switch (style & box::icon_mask) {
    case box::icon_hand: return "#message-box-hand";
    case box::icon_question: return "#message-box-question";
    case box::icon_exclamation: return "#message-box-exclamation";
    case box::icon_asterisk: return "#message-box-asterisk";
    default: return {};
    }
}

// Draws an icon once and registers it as PNG data under its name; later boxes find it there and
// skip the drawing. A false result makes message_box go on without an icon.
bool make_icon(const std::string& name, std::uint32_t style)
{
    if (icon_image(name))
        return true;
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        QString sign;
        QColor ink = Qt::white;
        switch (style & box::icon_mask) {
        case box::icon_exclamation: {
            QPainterPath triangle;
            triangle.moveTo(16, 2);
            triangle.lineTo(30, 29);
            triangle.lineTo(2, 29);
            triangle.closeSubpath();
            painter.setBrush(QColor(0xFF, 0xD0, 0x00));
            painter.drawPath(triangle);
            sign = QStringLiteral("!");
            ink = Qt::black;
            break;
        }
        case box::icon_hand:
            painter.setBrush(QColor(0xC0, 0x00, 0x00));
            painter.drawEllipse(QRectF(2, 2, 28, 28));
            sign = QStringLiteral("X");
            break;
        case box::icon_question:
            painter.setBrush(QColor(0x00, 0x40, 0xC0));
            painter.drawEllipse(QRectF(2, 2, 28, 28));
            sign = QStringLiteral("?");
            break;
        // Only the asterisk gets here, since icon_name returns an empty name for unknown icon bits
        // and no icon is then made.
        default:
            painter.setBrush(QColor(0x00, 0x40, 0xC0));
            painter.drawEllipse(QRectF(2, 2, 28, 28));
            sign = QStringLiteral("i");
            break;
        }
        QFont font = dialog_font();
        font.setBold(true);
        font.setPixelSize(18);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(0, 6, 32, 24), Qt::AlignCenter, sign);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return register_icon(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The text's size in dialog units, wrapped at the widest line the box allows.
Size text_units(std::string_view ansi_text)
{
    // The low word is the width and the high word the height of the base unit. A horizontal dialog
    // unit is a quarter of the former, a vertical one an eighth of the latter. The minimum of 1
    // keeps the divisions below from dividing by zero.
    std::uint32_t base = get_dialog_base_units();
    int unit_x = std::max<int>(low_word(base), 1);
    int unit_y = std::max<int>(high_word(base), 1);
    QFontMetrics metrics(dialog_font());
    QString text = QString::fromStdString(ansi_to_utf8(ansi_text));
    QRect bounds = metrics.boundingRect(QRect(0, 0, widest_text * unit_x / 4, 10000), Qt::TextWordWrap, text);
    // Some room to spare, so that the static control wraps the text at the same places.
    int width = (bounds.width() * 4 + unit_x - 1) / unit_x + 8;
    // Rounded up, so that no part of a line is lost: 33 pixels with a base height of 16 give (264
    // + 15) / 16 = 17, plus 2 to spare = 19 units.
    int height = (bounds.height() * 8 + unit_y - 1) / unit_y + 2;
    // One word too long to wrap can exceed the bounds, so the width is capped at 208 units.
    return Size{std::min(width, widest_text + 8), std::max(height, 8)};
}

DialogTemplate box_template(std::string_view text, std::string_view caption, std::uint32_t style,
                            const std::vector<int>& buttons, const std::string& icon)
{
    DialogTemplate dialog;
    dialog.number = message_box_template_number;
    dialog.caption = caption.empty() ? std::string("Fehler") : std::string(caption);
    dialog.class_name = std::string(control_class::dialog);
    dialog.style = style::popup | style::caption | style::system_menu | style::modal_frame;

    Size shown = text_units(text);
    // The text starts at 8 without an icon and at 8 + 20 + 8 = 36 beside one.
    int text_left = icon.empty() ? margin : margin + icon_units + margin;
    int text_height = std::max(shown.height, icon.empty() ? 0 : icon_units);
    // Two buttons take 2 * 44 + 6 = 94 units. With a text 60 wide and no icon the box is max(76,
    // 110) = 110 wide, and the row starts at (110 - 94) / 2 = 8.
    int row_width = int(buttons.size()) * button_width + int(buttons.size() - 1) * button_gap;
    int width = std::max(text_left + shown.width + margin, row_width + 2 * margin);
    int button_top = margin + text_height + margin;
    dialog.size = Size{width, button_top + button_height + margin};

    if (!icon.empty())
        dialog.controls.push_back({message_box_icon_id, std::string(control_class::static_text),
                                   Rect{margin, margin, margin + icon_units, margin + icon_units}, icon,
                                   static_style::icon});
    // Centres a text lower than the icon: 10 units high beside 20 gives 8 + 5 = 13. Without an
    // icon the offset is 0.
    int text_top = margin + (text_height - shown.height) / 2;
    dialog.controls.push_back({message_box_text_id, std::string(control_class::static_text),
                               Rect{text_left, text_top, text_left + shown.width, text_top + shown.height},
                               std::string(text), static_style::left | static_style::no_prefix});

    // Style 0x0100 gives index 1. An index past the row falls back to the last button, so 0x0200
    // with two buttons also gives 1. message_box repeats this calculation for the focus, and the
    // two must agree.
    std::size_t default_index = std::min<std::size_t>((style & box::default_mask) >> 8, buttons.size() - 1);
    int left = (width - row_width) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::uint32_t button = style::tab_stop | (i == 0 ? style::group : 0u)
                             | (i == default_index ? button_style::default_push : button_style::push);
        // The control id is the command id, so a click reports the box's result directly.
        dialog.controls.push_back({buttons[i], std::string(control_class::bitmap_button),
                                   Rect{left, button_top, left + button_width, button_top + button_height}, "",
                                   button});
        left += button_width + button_gap;
    }
    return dialog;
}

}

int message_box(WindowHandle owner, std::string_view text, std::string_view caption, std::uint32_t style)
{
    if (!window_system_started())
        return 0;
    std::vector<int> buttons = buttons_of(style);
    std::string icon = icon_name(style);
    if (!icon.empty() && !make_icon(icon, style))
        icon.clear();
    DialogTemplate dialog = box_template(text, caption, style, buttons, icon);
    int default_id = buttons[std::min<std::size_t>((style & box::default_mask) >> 8, buttons.size() - 1)];
    bool has_cancel = std::find(buttons.begin(), buttons.end(), id_cancel) != buttons.end();
    // The answer for a Cancel command in a box without that button. It stays 0 for Yes/No and
    // Abort/Retry/Ignore; as 0 is in no list, such a box ignores the command and stays open.
    int escape_id = has_cancel ? id_cancel : buttons.size() == 1 ? id_ok : 0;

    // Captures the locals by reference, which holds because the modal call below returns only
    // after the box has ended.
    auto procedure = [&](WindowHandle box_window, MessageId message, WordParam word, LongParam) -> bool {
        if (message == MessageId::InitDialog) {
            Rect frame = get_window_rect(box_window);
            int x = (get_system_metrics(SystemMetric::ScreenWidth) - frame.width()) / 2;
            int y = (get_system_metrics(SystemMetric::ScreenHeight) - frame.height()) / 3;
            move_window(box_window, Rect{x, y, x + frame.width(), y + frame.height()}, false);
            send_message(box_window, dialog_message::set_default_id, static_cast<WordParam>(default_id));
            // The procedure places the focus itself; by the Windows convention, false then tells
            // the dialog manager not to move it.
            set_focus(get_dlg_item(box_window, default_id));
            return false;
        }
        if (message != MessageId::Command)
            return false;
        int id = static_cast<int>(low_word(word));
        if (id == id_cancel && !has_cancel)
            id = escape_id;
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end())
            end_dialog(box_window, id);
        return true;
    };

    // Without an owner the box still keeps the user out of the program's other windows.
    std::vector<WindowHandle> disabled;
    // Done before the box exists, so the box itself is not among the windows disabled. Only
    // windows found enabled are noted, so one that was disabled before stays so afterwards.
    if (!owner) {
        for (WindowHandle window : top_level_windows()) {
            if (is_window_enabled(window)) {
                enable_window(window, false);
                disabled.push_back(window);
            }
        }
    }
    if (style & box::icon_mask)
        message_beep();
    WindowHandle previously_active = get_active_window();
    MessageResult result = dialog_box_indirect(dialog, owner, procedure);
    // A window may have been destroyed while the box was up, hence the check. Enabling comes
    // before the activation below.
    for (WindowHandle window : disabled) {
        if (is_window(window))
            enable_window(window, true);
    }
    // The window the user worked in before takes the keyboard again, also when the box had no owner.
    if (previously_active && is_window(previously_active) && !get_active_window())
        set_active_window(previously_active);
    // Button ids start at 1, so 0 or less means that no button was chosen.
    return result > 0 ? static_cast<int>(result) : 0;
}

}
