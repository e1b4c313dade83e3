/*
 * Holds what the accessible objects of the controls share. record_of_accessible ties a QObject to
 * its window record, told_state turns that window's condition into Qt's state flags for a given
 * role, and spoken_text removes mnemonic marks. queue_pointer_click carries out actions by posting
 * mouse events, so they take the same path as a real click.
 */
#include "platform/ui/internal/accessible_facts.h"

#include "platform/ui/controls/controls.h"
#include "platform/ui/internal/builtin_controls.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace platform::ui {

WindowRecord* record_of_accessible(const QObject* object)
{
    WindowRecord* record = record_of_widget(object);
    // The lookup may yield a record for which this object is neither the widget nor the frame;
    // such an object must not pass for the window.
    if (!record || (record->widget != object && record->frame != object))
        return nullptr;
    return record;
}

QString spoken_text(const std::string& ansi_text, bool has_mnemonic)
{
    QString text = to_qt(ansi_text);
    if (!has_mnemonic)
        return text;
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The mark is dropped and the character after it kept untested: "&Save" becomes "Save" and
        // "A && B" becomes "A & B". A mark at the very end stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        spoken += text[i];
    }
    return spoken;
}

bool is_password_field(const WindowRecord& record)
{
    return (record.style & edit_style::password) != 0;
}

QAccessible::State told_state(const QObject* object, QAccessible::Role role)
{
    QAccessible::State state;
    WindowRecord* record = record_of_accessible(object);
    if (!record) {
        // Tells the client that the object no longer stands for a window; the other flags keep
        // their defaults.
        state.invalid = true;
        return state;
    }
    WindowHandle window = record->handle;
    state.disabled = !input_allowed(window);
    state.invisible = !is_window_visible(window);
    if (record->is_child) {
        // Set ahead of the switch, which takes focusable back for roles that never get the focus.
        // A top-level window is told as active instead of focused.
        state.focusable = control_takes_focus(window) && !state.disabled;
        state.focused = get_focus() == window;
    } else {
        state.active = get_active_window() == window;
    }
    switch (role) {
    case QAccessible::PushButton:
        state.defaultButton = control_is_default_push_button(window);
        state.pressed = (send_message(window, button_message::get_state) & 0x0004) != 0;
        break;
    case QAccessible::CheckBox:
    case QAccessible::RadioButton: {
        MessageResult check = send_message(window, button_message::get_check);
        state.checkable = true;
        // A check of 1 is on and 2 is the third, mixed state; 0 leaves both flags false.
        state.checked = check == 1;
        state.checkStateMixed = check == 2;
        break;
    }
    case QAccessible::EditableText:
        state.readOnly = (record->style & edit_style::read_only) != 0;
        state.editable = !state.readOnly;
        state.passwordEdit = is_password_field(*record);
        state.multiLine = (record->style & edit_style::multiline) != 0;
        // Agrees with AccessibleEdit, which tells no text or selection for a password field.
        state.selectableText = !state.passwordEdit;
        break;
    case QAccessible::List:
        state.multiSelectable = (record->style & list_style::multiple_selection) != 0;
        state.extSelectable = (record->style & list_style::extended_selection) != 0;
        break;
    case QAccessible::Dialog:
        state.modal = (record->style & style::modal_frame) != 0;
        state.focusable = false;
        break;
    case QAccessible::ProgressBar:
    case QAccessible::StaticText:
        state.readOnly = true;
        state.focusable = false;
        break;
    default:
        state.focusable = false;
        break;
    }
    return state;
}

bool queue_pointer_click(WindowHandle window, QWidget* widget, QPoint point, int clicks)
{
    // Permission and visibility are tested when the click is queued; false means that nothing was
    // posted.
    if (!widget || !input_allowed(window) || !is_window_visible(window))
        return false;
    QPointF local(point);
    QPointF global(widget->mapToGlobal(point));
    auto post = [&](QEvent::Type type, Qt::MouseButtons held) {
        // postEvent takes ownership, so the event must come from new. held names the buttons down
        // after the event: the left one for a press, none for a release.
        QCoreApplication::postEvent(widget, new QMouseEvent(type, local, global, Qt::LeftButton, held, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, Qt::NoButton);
    // A double click is four events: press, release, double click, release. Any other count gives
    // a single click.
    if (clicks == 2) {
        post(QEvent::MouseButtonDblClick, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return true;
}

}
