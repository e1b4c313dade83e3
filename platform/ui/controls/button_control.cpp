/*
 * Draws and drives push buttons, check boxes, radio buttons, group boxes and picture-only faces.
 * Messages enter through button_procedure, which changes the ButtonState kept in the window record
 * and asks the widget to repaint; ButtonWidget::paintEvent later reads the same state back and
 * draws it. A completed mouse or space-bar press ends in click_button, which applies the automatic
 * check change before it notifies the parent. What sort of button a window is comes from kind_of,
 * which combines the style bits with the class name, so that painting, clicking and the query
 * functions agree.
 */
#include "platform/ui/internal/accessible_facts.h"
#include "platform/ui/internal/bitmap_images.h"
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialogs.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace platform::ui {

namespace {

// Hangs on WindowRecord::control, so it lives as long as the record keeps it and is shared by the
// procedure, the painting and click_button.
class ButtonState : public ControlState {
public:
    // 0 is unchecked, 1 is checked and 2 is the third state, which paint_check draws as a grey
    // tick.
    int check = 0;
    // Whether the face is drawn pushed in. During a mouse press it follows the pointer: it goes
    // off outside the widget and on again inside.
    bool pressed = false;
    // True from a mouse press to its release. A space-bar press sets pressed alone, so the key and
    // focus handling can tell the two apart and leave a running mouse press undisturbed.
    bool tracking = false;
};

// Creates the state on first use, so painting may ask for it before any message has done so. The
// cast is unchecked: call this for button windows alone, because a control state of another type
// in the record would be read as a ButtonState.
ButtonState& button_state(WindowRecord& record)
{
    if (!record.control)
        record.control = std::make_unique<ButtonState>();
    return static_cast<ButtonState&>(*record.control);
}

// The push kind is 0x00, so it also stands for "no kind given". For the check box and radio
// classes that case becomes the automatic kind: a BorCheck window with kind bits 0x00 yields 0x03,
// while one with 0x02 keeps 0x02 and leaves its check mark to the parent.
std::uint32_t kind_of(const WindowRecord& record)
{
    std::uint32_t kind = record.style & button_style::kind_mask;
    if (record.class_name == control_class::check_box && kind == button_style::push)
        return button_style::auto_check_box;
    if (record.class_name == control_class::radio_button && kind == button_style::push)
        return button_style::auto_radio;
    return kind;
}

// Expects a result of kind_of, not raw style bits; a BorCheck window without kind bits would
// otherwise count as a push button.
bool is_check_kind(std::uint32_t kind)
{
    return kind == button_style::check_box || kind == button_style::auto_check_box || kind == button_style::three_state
        || kind == button_style::auto_three_state;
}

bool is_radio_kind(std::uint32_t kind)
{
    return kind == button_style::radio || kind == button_style::auto_radio;
}

bool is_push_kind(std::uint32_t kind)
{
    return kind == button_style::push || kind == button_style::default_push;
}

bool is_bitmap_only(const WindowRecord& record)
{
    return (record.style & button_style::bitmap_only) != 0;
}

// Words of the standard buttons when the template gives no text.
std::string standard_label(int id)
{
    // Built once, at the first call. An id that is not listed gives an empty label, for which
    // paint_push reserves neither width nor gap.
    static const std::map<int, std::string> labels = {
        {id_ok, "OK"}, {id_cancel, "Abbrechen"}, {id_abort, "Abbruch"}, {id_retry, "Wiederholen"},
        {id_ignore, "Ignorieren"}, {id_yes, "Ja"}, {id_no, "Nein"}, {998, "Hilfe"},
    };
    auto found = labels.find(id);
    return found == labels.end() ? std::string() : found->second;
}

enum class Glyph { None, Tick, Cross, Question, Stop, Again };

// An id may have words and no glyph: id_ignore is listed in standard_label but falls to None here,
// so without a bitmap face it is drawn as text alone.
Glyph standard_glyph(int id)
{
    switch (id) {
    case id_ok:
    case id_yes:
        return Glyph::Tick;
    case id_cancel:
    case id_no:
        return Glyph::Cross;
    case id_abort:
        return Glyph::Stop;
    case id_retry:
        return Glyph::Again;
    case 998:
        return Glyph::Question;
    default:
        return Glyph::None;
    }
}

void draw_glyph(QPainter& painter, Glyph glyph, const QRect& box, bool enabled)
{
    // Pen, brush, font and antialiasing are put back at the end, because paint_push goes on to
    // draw the label and the focus frame with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor green = enabled ? QColor(0x00, 0x80, 0x00) : grey_text_colour();
    QColor red = enabled ? QColor(0xC0, 0x00, 0x00) : grey_text_colour();
    QColor blue = enabled ? QColor(0x00, 0x00, 0xA0) : grey_text_colour();
    // The inset of 2 leaves room for the thick pen: half of its width of 3, that is 1.5, falls
    // outside the path.
    QRectF r = QRectF(box).adjusted(2, 2, -2, -2);
    switch (glyph) {
    case Glyph::Tick: {
        painter.setPen(QPen(green, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.left() + r.width() * 0.4, r.bottom());
        path.lineTo(r.right(), r.top());
        painter.drawPath(path);
        break;
    }
    case Glyph::Cross:
        painter.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
        break;
    case Glyph::Stop:
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawEllipse(r);
        break;
    case Glyph::Again:
        painter.setPen(QPen(green, 2.5));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc runs from 30 to 330 degrees and leaves a gap of 60 degrees on the right.
        painter.drawArc(r, 30 * 16, 300 * 16);
        break;
    case Glyph::Question: {
        QFont font = painter.font();
        font.setBold(true);
        // For a box 16 high, r is 12 high and the letter gets a pixel size of 14. The added 2 also
        // keeps the size positive for a very low box.
        font.setPixelSize(static_cast<int>(r.height()) + 2);
        painter.setFont(font);
        painter.setPen(blue);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::None:
        break;
    }
    painter.restore();
}

// Tries the most specific picture first and falls back to the normal face. For id 1, pressed and
// focused, the order is 3001, 5001, 1001. Pressed goes before focused because a pressed button
// often has the focus too. An empty result tells the caller to draw something else.
std::optional<QImage> face_bitmap(const WindowRecord& record, bool pressed, bool focused, qreal ratio)
{
    if (pressed)
        if (auto image = bitmap_image(record.id + 3000, ratio))
            return image;
    if (focused)
        if (auto image = bitmap_image(record.id + 5000, ratio))
            return image;
    return bitmap_image(record.id + 1000, ratio);
}

// Keeps the window handle, not a pointer to the record, and looks the record up at each paint, so
// a paint event that comes after the record is gone draws nothing.
class ButtonWidget : public QWidget {
public:
    ButtonWidget(WindowHandle window, QWidget* parent) : QWidget(parent), m_window(window) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        WindowRecord* record = find_window_record(m_window);
        if (!record)
            return;
        QPainter painter(this);
        painter.setFont(font());
        std::uint32_t kind = kind_of(*record);
        bool focused = get_focus() == m_window;
        ButtonState& button = button_state(*record);
        // Tested before the kind: with this bit set, even a check box or group box style is shown
        // as its picture.
        if (is_bitmap_only(*record)) {
            // A picture without a face of its own shows the bitmap of its number.
            auto image = face_bitmap(*record, button.pressed, focused, devicePixelRatioF());
            if (!image)
                image = bitmap_image(record->id, devicePixelRatioF());
            if (image) {
                // The image may hold more pixels than it covers on a dense screen, so the
                // comparison with the widget uses its device-independent size.
                QSize shown = image->deviceIndependentSize().toSize();
                // A picture too large is shrunk in proportion, and a small one is never enlarged:
                // 40 by 20 in a widget of 20 by 20 becomes 20 by 10 and is then centred.
                if (shown.width() > width() || shown.height() > height())
                    shown = shown.scaled(size(), Qt::KeepAspectRatio);
                QRect target(QPoint(0, 0), shown);
                target.moveCenter(rect().center());
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(target, *image);
            }
        } else if (kind == button_style::group_box) {
            paint_group_box(painter, *record);
        } else if (is_check_kind(kind) || is_radio_kind(kind)) {
            paint_check(painter, *record, kind, button.check, focused);
        } else {
            paint_push(painter, *record, kind == button_style::default_push, button.pressed, focused);
        }
        // Comes last, so that the image kept in the record lies over the control's face.
        draw_layer(painter, *record);
    }

private:
    void paint_group_box(QPainter& painter, const WindowRecord& record)
    {
        int text_height = fontMetrics().height();
        // Starts half a text line down, so that the top edge runs through the middle of the label:
        // a text height of 16 puts it at 8.
        QRect frame = rect().adjusted(0, text_height / 2, -1, -1);
        draw_bevel(painter, frame, false);
        // A raised bevel just inside the sunken one makes the edge look like an engraved groove.
        draw_bevel(painter, frame.adjusted(1, 1, -1, -1), true);
        QString text = to_qt(record.text);
        if (text.isEmpty())
            return;
        // The '&' marks are not drawn and must not count in the width. The 6 extra pixels leave 3
        // on either side of the centred text.
        int width = fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6;
        QRect label(8, 0, width, text_height);
        // Wipes out the piece of frame behind the label, so it has to come after the bevels and
        // before the text.
        painter.fillRect(label, face_colour());
        draw_mnemonic_text(painter, label, Qt::AlignCenter, record.text, true, record.enabled);
    }

    void paint_check(QPainter& painter, const WindowRecord& record, std::uint32_t kind, int check, bool focused)
    {
        // The mark is 13 pixels square, or as high as the control if that is lower.
        int box_size = std::min(13, height());
        bool text_left = (record.style & button_style::left_text) != 0;
        int box_left = text_left ? width() - box_size : 0;
        QRect box(box_left, (height() - box_size) / 2, box_size, box_size);
        painter.save();
        if (is_radio_kind(kind)) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPointF centre = QRectF(box).center();
            // The half pixel taken off keeps the outline inside the box: a box of 13 gives 6.0
            // from the centre to each corner, and the dot below then gets 3.0.
            double half = box_size / 2.0 - 0.5;
            QPolygonF diamond({QPointF(centre.x(), centre.y() - half), QPointF(centre.x() + half, centre.y()),
                               QPointF(centre.x(), centre.y() + half), QPointF(centre.x() - half, centre.y())});
            painter.setPen(QPen(shadow_colour(), 1));
            painter.setBrush(record.enabled ? QColor(Qt::white) : face_colour());
            painter.drawPolygon(diamond);
            if (check) {
                double inner = half - 3;
                QPolygonF dot({QPointF(centre.x(), centre.y() - inner), QPointF(centre.x() + inner, centre.y()),
                               QPointF(centre.x(), centre.y() + inner), QPointF(centre.x() - inner, centre.y())});
                painter.setPen(Qt::NoPen);
                painter.setBrush(record.enabled ? selection_colour() : grey_text_colour());
                painter.drawPolygon(dot);
            }
        } else {
            painter.fillRect(box, record.enabled ? QColor(Qt::white) : face_colour());
            draw_bevel(painter, box, false);
            if (check) {
                painter.setRenderHint(QPainter::Antialiasing);
                // Grey has two causes here: the third state, or a disabled control with any
                // non-zero check.
                QColor mark = check == 2 || !record.enabled ? grey_text_colour() : QColor(0x00, 0x80, 0x00);
                painter.setPen(QPen(mark, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                QRectF r = QRectF(box).adjusted(3, 3, -3, -3);
                QPainterPath path;
                path.moveTo(r.left(), r.center().y());
                path.lineTo(r.left() + r.width() * 0.4, r.bottom());
                path.lineTo(r.right(), r.top());
                painter.drawPath(path);
            }
        }
        // Ends the antialiasing and the mark's pen and brush before the label and focus frame are
        // drawn.
        painter.restore();
        // For a width of 100 and a box of 13, the label takes 82 pixels from 18 on, or, with the
        // text on the left, the 83 pixels before a gap of 4.
        QRect label = text_left ? QRect(0, 0, box_left - 4, height()) : QRect(box_size + 5, 0, width() - box_size - 5, height());
        int alignment = Qt::AlignVCenter | Qt::AlignLeft;
        // A box made two lines high wraps a label too long for one line.
        if (height() >= 2 * fontMetrics().height())
            alignment |= Qt::TextWordWrap;
        draw_mnemonic_text(painter, label, alignment, record.text, true, record.enabled);
        if (focused) {
            int text_width = fontMetrics().horizontalAdvance(to_qt(record.text).remove(QLatin1Char('&')));
            // The text width is capped at the label's width, because a wrapped or overlong text
            // measures wider than the space it has. The frame stands two pixels out on the left
            // and right.
            QRect focus_box(label.left() - 2, label.center().y() - fontMetrics().height() / 2 - 1,
                            std::min(text_width, label.width()) + 4, fontMetrics().height() + 2);
            painter.setPen(QPen(dark_colour(), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(focus_box);
        }
    }

    void paint_push(QPainter& painter, const WindowRecord& record, bool is_default, bool pressed, bool focused)
    {
        QRect area = rect();
        painter.fillRect(area, face_colour());
        painter.setPen(dark_colour());
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        QRect inner = area.adjusted(1, 1, -1, -1);
        // The second dark line takes one pixel on each side, so the bevel has to move in by the
        // same amount or it would paint over that line.
        if (is_default || focused) {
            painter.drawRect(inner.adjusted(0, 0, -1, -1));
            inner.adjust(1, 1, -1, -1);
        }
        // Pressed turns the raised edge of two pixels into a sunken one of one pixel. The picture
        // and the text are both placed from content, so the shift below moves either of them.
        draw_bevel(painter, inner, !pressed, pressed ? 1 : 2);
        QRect content = inner.adjusted(3, 3, -3, -3);
        if (pressed)
            content.translate(1, 1);
        if (auto image = face_bitmap(record, pressed, focused, devicePixelRatioF())) {
            QRect target(QPoint(0, 0), image->deviceIndependentSize().toSize());
            target.moveCenter(content.center());
            // On a dense screen the face has fewer pixels than the button; scaled smoothly, not doubled.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (record.enabled) {
                // The picture replaces glyph, text and dotted focus frame alike; focus then shows
                // in the second outline and, where there is one, in the picture at id + 5000.
                painter.drawImage(target.topLeft(), *image);
                return;
            }
            // A face has no picture of its own for the disabled state: its picture is shown
            // without colour and faint, as disabled text is grey, so that a button which
            // does nothing does not look like one to press.
            QImage faint = image->convertToFormat(QImage::Format_Grayscale8);
            // drawImage takes the shown size from this ratio, so the grey copy must carry the
            // ratio of its source: 64 pixels at ratio 2 cover 32.
            faint.setDevicePixelRatio(image->devicePixelRatio());
            painter.setOpacity(0.4);
            painter.drawImage(target.topLeft(), faint);
            painter.setOpacity(1.0);
            return;
        }
        std::string label = record.text.empty() ? standard_label(record.id) : record.text;
        Glyph glyph = standard_glyph(record.id);
        QString plain = to_qt(label).remove(QLatin1Char('&'));
        int text_width = fontMetrics().horizontalAdvance(plain);
        // A narrow button keeps what says most: the glyph of a standard button, else its own text.
        if (glyph != Glyph::None && std::min(16, content.height()) + 5 + text_width > content.width()) {
            // With content 60 wide and 20 high and a text of 45, the sum 16 + 5 + 45 = 66 does not
            // fit. An id_cancel button without text then keeps its cross alone; one with text of
            // its own keeps the text alone.
            if (record.text.empty()) {
                label.clear();
                plain.clear();
                text_width = 0;
            } else {
                glyph = Glyph::None;
            }
        }
        // Worked out after the choice above, since dropping the glyph or the words also drops the
        // gap between them.
        int glyph_size = glyph == Glyph::None ? 0 : std::min(16, content.height());
        int gap = glyph == Glyph::None || label.empty() ? 0 : 5;
        int total = glyph_size + gap + text_width;
        // Centres glyph and text as one block: in content 100 wide, 16 + 5 + 39 = 60 starts 20 in.
        // A block wider than the content starts at its left edge instead of before it.
        int left = content.left() + std::max(0, (content.width() - total) / 2);
        if (glyph != Glyph::None)
            draw_glyph(painter, glyph, QRect(left, content.center().y() - glyph_size / 2, glyph_size, glyph_size),
                       record.enabled);
        QRect text_box(left + glyph_size + gap, content.top(), text_width + 2, content.height());
        if (glyph == Glyph::None)
            text_box = content;
        draw_mnemonic_text(painter, text_box, glyph == Glyph::None ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft,
                           label, true, record.enabled);
        if (focused) {
            painter.setPen(QPen(dark_colour(), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // drawRect reaches one pixel past the right and bottom of its rectangle, so these
            // offsets put the dots one pixel outside content on all four sides.
            painter.drawRect(content.adjusted(-1, -1, 0, 0));
        }
    }

    WindowHandle m_window;
};

// Walks the dialog's group from this button until it comes round to it again or there is no next
// item. Items that are not radio buttons are passed over. The set_check message, unlike a write to
// the state, makes each sibling repaint and report a change if it had been checked.
void uncheck_group_siblings(WindowRecord& record)
{
    WindowHandle dialog = record.parent;
    WindowHandle each = get_next_dlg_group_item(dialog, record.handle, false);
    while (each && each != record.handle) {
        WindowRecord* other = find_window_record(each);
        if (other && is_radio_kind(kind_of(*other)))
            send_message(each, button_message::set_check, 0);
        each = get_next_dlg_group_item(dialog, each, false);
    }
}

}

// Acts as if the user had clicked, without any pressed look. The non-automatic kinds keep their
// check value here and merely notify, so the parent sets it through set_check.
void click_button(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return;
    std::uint32_t kind = kind_of(*record);
    ButtonState& button = button_state(*record);
    if (kind == button_style::auto_check_box) {
        button.check = button.check ? 0 : 1;
    } else if (kind == button_style::auto_three_state) {
        // Steps through 0, 1, 2 and back to 0.
        button.check = (button.check + 1) % 3;
    } else if (kind == button_style::auto_radio) {
        // This button is set first and the walk over the siblings leaves it out, so it stays
        // checked even if it was the checked one before.
        button.check = 1;
        uncheck_group_siblings(*record);
    }
    if (record->widget)
        record->widget->update();
    if (kind == button_style::auto_check_box || kind == button_style::auto_three_state || kind == button_style::auto_radio)
        tell_checked_changed(window);
    // Comes last: a parent that asks for get_check in its handler gets the new value, and nothing
    // here uses the record after the parent's code has run.
    notify_parent(window, notification::button_clicked);
}

// The picture test goes before the kinds, because paintEvent also lets the bitmap style win over
// them. A handle without a record counts as Push.
ButtonKind button_kind(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return ButtonKind::Push;
    std::uint32_t kind = kind_of(*record);
    // A face without words that the keyboard cannot reach only decorates.
    if (is_bitmap_only(*record) && record->text.empty() && !(record->style & style::tab_stop))
        return ButtonKind::Picture;
    if (kind == button_style::group_box)
        return ButtonKind::GroupBox;
    if (is_check_kind(kind))
        return ButtonKind::CheckBox;
    if (is_radio_kind(kind))
        return ButtonKind::RadioButton;
    // Kind values without a branch, such as 0x08, end here too, just as paintEvent draws them as
    // push buttons, although control_is_push_button denies them.
    return ButtonKind::Push;
}

// Chooses between own text and standard words as paint_push does, but also gives the words when a
// picture or a narrow button hides them. Any '&' marks are still in the result.
std::string shown_button_text(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return {};
    return record->text.empty() ? standard_label(record->id) : record->text;
}

// The class test matters because the same bits mean other things elsewhere: an EDIT window with
// low bits 0x00 would pass as a push button.
bool control_is_push_button(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record && is_push_kind(kind_of(*record)) && !is_bitmap_only(*record)
        && (record->class_name == control_class::button || record->class_name == control_class::bitmap_button);
}

bool control_is_default_push_button(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    // The order matters: control_is_push_button is false for a missing record, which keeps kind_of
    // from dereferencing null.
    return control_is_push_button(window) && kind_of(*record) == button_style::default_push;
}

// Style bits alone would mislead: 0x04 is a radio button here but black_rectangle for a STATIC
// window.
bool control_is_radio_button(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return false;
    bool button_class = record->class_name == control_class::button || record->class_name == control_class::radio_button
        || record->class_name == control_class::check_box || record->class_name == control_class::bitmap_button;
    return button_class && is_radio_kind(kind_of(*record));
}

// Does nothing for a window that is not a push button, so a dialog may call it with whatever
// control bears the default id.
void set_push_button_default(WindowHandle window, bool is_default)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !control_is_push_button(window))
        return;
    // Replaces the four kind bits and keeps the rest: style 0x21 with is_default false becomes
    // 0x20.
    record->style = (record->style & ~button_style::kind_mask)
        | (is_default ? button_style::default_push : button_style::push);
    if (record->widget)
        record->widget->update();
}

// Mouse and space bar share pressed, but a click comes at the release, never at the press.
// Messages not handled here go on to default_window_procedure.
MessageResult button_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return 0;
    ButtonState& button = button_state(*record);
    std::uint32_t kind = kind_of(*record);
    auto repaint = [record] {
        if (record->widget)
            record->widget->update();
    };
    switch (id) {
    // The second press of a double click counts as an ordinary press, so quick clicking loses no
    // click.
    case MessageId::LeftButtonDown:
    case MessageId::LeftButtonDoubleClick:
        if (kind == button_style::group_box)
            return 0;
        if (control_takes_focus(window))
            set_focus(window);
        button.pressed = true;
        button.tracking = true;
        repaint();
        return 0;
    case MessageId::MouseMove:
        if (button.tracking) {
            QRect area = record->widget ? record->widget->rect() : QRect();
            // The halves are signed, since the pointer may be left of or above the widget: a low
            // word of 0xFFFB is read as -5.
            bool inside = area.contains(static_cast<std::int16_t>(low_word(long_parameter)),
                                        static_cast<std::int16_t>(high_word(long_parameter)));
            if (inside != button.pressed) {
                button.pressed = inside;
                repaint();
            }
        }
        return 0;
    case MessageId::LeftButtonUp: {
        // Ignores a release whose press did not begin on this button.
        if (!button.tracking)
            return 0;
        // Saved before the flags are cleared. It is false if the pointer had left the button,
        // which is how a user takes a press back. The flags are cleared before click_button, so
        // the parent's handler finds the button already released.
        bool was_pressed = button.pressed;
        button.tracking = false;
        button.pressed = false;
        repaint();
        if (was_pressed)
            click_button(window);
        return 0;
    }
    case MessageId::KeyDown:
        if (word == key::space && !button.tracking) {
            button.pressed = true;
            repaint();
        }
        return 0;
    case MessageId::KeyUp:
        // Needs a press seen here: a space bar pushed down in another control and released after
        // the focus moved does not click.
        if (word == key::space && button.pressed && !button.tracking) {
            button.pressed = false;
            repaint();
            click_button(window);
        }
        return 0;
    case MessageId::SetFocus:
    case MessageId::KillFocus:
        // The release of the space bar would go to another window, so losing the focus drops a
        // keyboard press without a click. A mouse press goes on.
        if (id == MessageId::KillFocus && button.pressed && !button.tracking)
            button.pressed = false;
        repaint();
        return 0;
    case MessageId::Enable:
        repaint();
        return 0;
    default:
        break;
    }
    if (id == button_message::get_check)
        return button.check;
    if (id == button_message::set_check) {
        // Reports real changes alone, so clearing a radio sibling that was not checked tells
        // nobody. The parent is not notified of a click in either case.
        bool changed = button.check != static_cast<int>(word);
        button.check = static_cast<int>(word);
        if (changed)
            tell_checked_changed(window);
        repaint();
        return 0;
    }
    // Packs the state into one number: the check value in the low two bits, 0x0004 for pressed and
    // 0x0008 for focus. Checked and focused gives 1 + 8 = 9.
    if (id == button_message::get_state)
        return button.check | (button.pressed ? 0x0004 : 0) | (get_focus() == window ? 0x0008 : 0);
    if (id == button_message::set_state) {
        // Changes the look alone; no click follows.
        button.pressed = word != 0;
        repaint();
        return 0;
    }
    if (id == button_message::set_style) {
        // Takes only the kind from word: 0x29 sets kind 0x09 and leaves the left_text bit as it
        // was.
        record->style = (record->style & ~button_style::kind_mask) | (word & button_style::kind_mask);
        repaint();
        return 0;
    }
    return default_window_procedure(window, id, word, long_parameter);
}

QWidget* make_button_widget(WindowRecord& record, QWidget* parent)
{
    auto* widget = new ButtonWidget(record.handle, parent);
    // A group box spans the controls it frames, so the mouse must reach what lies under it. The
    // raw style is enough for the test, as kind_of replaces no kind but push.
    if ((record.style & button_style::kind_mask) == button_style::group_box)
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

}
