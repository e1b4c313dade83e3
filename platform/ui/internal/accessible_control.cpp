/*
 * Tells Qt's accessibility layer what a window of the layer is and lets assistive technology press
 * its buttons. The queries find the window record afresh from the QObject, and role_of derives a
 * role from its class and style. That role then decides which name, description, value, state and
 * actions are told, so a new kind of control starts in role_of. An action becomes a queued mouse
 * click on the widget, which the control meets as ordinary input. Once the record is gone, the
 * role is Client and the texts are empty.
 */
#include "platform/ui/internal/accessible_control.h"

#include "platform/ui/controls/controls.h"
#include "platform/ui/internal/accessible_facts.h"
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/window_state.h"

namespace platform::ui {

namespace {

// Class names match without regard to case, so "BORDLG" is the same class as "BorDlg". The view is
// passed with its length because it need not end in a null character.
bool is_class(const WindowRecord& record, std::string_view name)
{
    return QString::fromStdString(record.class_name).compare(QString::fromUtf8(name.data(), qsizetype(name.size())),
                                                            Qt::CaseInsensitive)
        == 0;
}

bool is_button_class(const WindowRecord& record)
{
    return is_class(record, control_class::button) || is_class(record, control_class::bitmap_button)
        || is_class(record, control_class::check_box) || is_class(record, control_class::radio_button);
}

bool is_static_class(const WindowRecord& record)
{
    return is_class(record, control_class::static_text) || is_class(record, control_class::bor_static);
}

bool is_dialog_class(const WindowRecord& record)
{
    return is_class(record, control_class::dialog) || is_class(record, control_class::plain_dialog);
}

bool static_shows_text(const WindowRecord& record)
{
    // The comparison with right relies on the aligned text kinds having the lowest numbers; a kind
    // numbered among them would count as text.
    std::uint32_t kind = record.style & static_style::kind_mask;
    return kind <= static_style::right || kind == static_style::simple || kind == static_style::left_no_word_wrap;
}

bool caption_shown(const WindowRecord& record)
{
    // The whole mask is compared: should caption consist of several bits, a window with only some
    // of them has no title bar.
    return !record.is_child && (record.style & style::caption) == style::caption;
}

// Null for built-in classes as well as unknown ones, so the accessibility facts are read only from
// classes registered with the layer.
const ClassEntry* registered_class(const WindowRecord& record)
{
    const ClassEntry* entry = class_entry_of(record);
    return entry && !entry->builtin ? entry : nullptr;
}

// A class that declares the kind but gives no percentage function does not count, since there
// would be no value to tell.
bool is_progress_indicator(const WindowRecord& record)
{
    const ClassEntry* entry = registered_class(record);
    return entry && entry->accessibility.kind == AccessibleKind::ProgressIndicator && entry->accessibility.percentage;
}

int percentage_of(const WindowRecord& record)
{
    const ClassEntry* entry = registered_class(record);
    return entry && entry->accessibility.percentage ? entry->accessibility.percentage(record.handle) : 0;
}

// Top-level windows are settled first; the class tests below therefore see only children. A child
// that matches none of them is told as a plain client area.
QAccessible::Role role_of(const WindowRecord& record, const QObject* object)
{
    if (!record.is_child) {
        // A window with a menu bar: the frame is the window, the widget below the bar its client area.
        if (record.frame && object == record.widget)
            return QAccessible::Client;
        return is_dialog_class(record) ? QAccessible::Dialog : QAccessible::Window;
    }
    if (is_button_class(record)) {
        // The class only says that this is some button; button_kind tells which one it shows.
        switch (button_kind(record.handle)) {
        case ButtonKind::CheckBox: return QAccessible::CheckBox;
        case ButtonKind::RadioButton: return QAccessible::RadioButton;
        case ButtonKind::GroupBox: return QAccessible::Grouping;
        case ButtonKind::Picture: return QAccessible::Graphic;
        case ButtonKind::Push: return QAccessible::PushButton;
        }
    }
    if (is_static_class(record))
        return static_shows_text(record) ? QAccessible::StaticText : QAccessible::Border;
    if (is_class(record, control_class::shade)) {
        // The kind of a shade is in the low four bits of its style; the two group kinds are
        // frames, the rest count as dividing lines.
        std::uint32_t kind = record.style & 0x0F;
        return kind == shade_style::group || kind == shade_style::raised_group ? QAccessible::Border
                                                                                : QAccessible::Separator;
    }
    if (is_progress_indicator(record))
        return QAccessible::ProgressBar;
    return QAccessible::Client;
}

// The message a dialog without a title bar shows: its texts in order.
QString shown_message(const WindowRecord& dialog)
{
    QStringList texts;
    for (WindowHandle child : child_windows(dialog.handle)) {
        WindowRecord* record = find_window_record(child);
        // Only statics that show text take part; "File not found" and "Try again?" are joined to
        // "File not found Try again?".
        if (record && is_static_class(*record) && static_shows_text(*record) && !record->text.empty())
            texts << spoken_text(record->text, !(record->style & static_style::no_prefix));
    }
    return texts.join(QLatin1Char(' '));
}

QString name_of(const WindowRecord& record, QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Grouping:
        // A label names a button whose face says more than its text, such as an arrow.
        if (!record.label.empty())
            return to_qt(record.label);
        // Without a label the text on the face is the name, less its mnemonic mark: "&Save" is
        // spoken as "Save".
        return spoken_text(shown_button_text(record.handle));
    case QAccessible::StaticText:
        return spoken_text(record.text, !(record.style & static_style::no_prefix));
    case QAccessible::Dialog:
    case QAccessible::Window:
        return to_qt(record.text);
    default:
        // For the remaining roles, such as pictures and progress bars, the template's label is the
        // only source; without one the name is empty.
        return to_qt(record.label);
    }
}

bool is_pressable(QAccessible::Role role)
{
    return role == QAccessible::PushButton || role == QAccessible::CheckBox || role == QAccessible::RadioButton;
}

}

AccessibleControl::AccessibleControl(QWidget* widget)
    : QAccessibleWidget(widget)
{
}

QAccessible::Role AccessibleControl::role() const
{
    WindowRecord* record = record_of_accessible(object());
    return record ? role_of(*record, object()) : QAccessible::Client;
}

QString AccessibleControl::text(QAccessible::Text kind) const
{
    WindowRecord* record = record_of_accessible(object());
    if (!record)
        return {};
    QAccessible::Role shown_role = role_of(*record, object());
    switch (kind) {
    case QAccessible::Name:
        return name_of(*record, shown_role);
    case QAccessible::Description:
        // With no title bar the name is nowhere to be seen, so the dialog's texts are told as its
        // description. A dialog with a caption gets none.
        if (shown_role == QAccessible::Dialog && !caption_shown(*record))
            return shown_message(*record);
        return {};
    case QAccessible::Value:
        if (shown_role == QAccessible::ProgressBar)
            return QString::number(percentage_of(*record)) + QLatin1Char('%');
        return {};
    case QAccessible::Accelerator: {
        // Only what can be pressed has an accelerator. A mnemonic of S gives "Alt+S"; 0 means
        // there is none and leaves the text empty.
        char mnemonic = is_pressable(shown_role) ? mnemonic_of(shown_button_text(record->handle)) : 0;
        return mnemonic ? QStringLiteral("Alt+") + to_qt(std::string(1, mnemonic)) : QString();
    }
    default:
        return {};
    }
}

QAccessible::State AccessibleControl::state() const
{
    return told_state(object(), role());
}

// The casts matter: the result is a void pointer, so it must already point at the interface's own
// part of the object. The value interface is offered only in the progress role, although the class
// always inherits it.
void* AccessibleControl::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface && role() == QAccessible::ProgressBar)
        return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList AccessibleControl::actionNames() const
{
    WindowRecord* record = record_of_accessible(object());
    // A window that may not receive input offers no actions, which also makes doAction and
    // keyBindingsForAction refuse.
    if (!record || !input_allowed(record->handle))
        return {};
    switch (role_of(*record, object())) {
    case QAccessible::PushButton:
        return {pressAction()};
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        return {toggleAction()};
    default:
        return {};
    }
}

void AccessibleControl::doAction(const QString& action)
{
    WindowRecord* record = record_of_accessible(object());
    // The names are worked out again at the time of the call, so an action listed earlier is
    // dropped if the window has since been disabled.
    if (!record || !actionNames().contains(action))
        return;
    QWidget* target = widget();
    // The click is only posted here; the control reacts when the event loop delivers it, after
    // this method has returned.
    queue_pointer_click(record->handle, target, target->rect().center());
}

QStringList AccessibleControl::keyBindingsForAction(const QString& action) const
{
    QString accelerator = text(QAccessible::Accelerator);
    // The accelerator belongs to the action the control offers now; for other action names the
    // list is empty.
    if (accelerator.isEmpty() || !actionNames().contains(action))
        return {};
    return {accelerator};
}

QVariant AccessibleControl::currentValue() const
{
    WindowRecord* record = record_of_accessible(object());
    // An invalid QVariant means the window is gone, as distinct from a progress of 0.
    return record ? QVariant(percentage_of(*record)) : QVariant();
}

// The registered class computes the percentage, so there is nothing here to set.
void AccessibleControl::setCurrentValue(const QVariant&)
{
}

QVariant AccessibleControl::maximumValue() const
{
    // The value is a percentage, so the range is fixed at 0 to 100 in steps of 1.
    return 100;
}

QVariant AccessibleControl::minimumValue() const
{
    return 0;
}

QVariant AccessibleControl::minimumStepSize() const
{
    return 1;
}

}
