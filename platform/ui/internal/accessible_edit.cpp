/*
 * Presents an edit field to assistive technology as text that can be read but not changed. The
 * reading methods go through readable_text, which is empty for a password field, a lost record or
 * an object that is no QLineEdit. Methods that need the line itself test that text first, so
 * non-empty text also proves that line() is not null. The methods that would move the caret or
 * selection do nothing, and taking the focus is done by a queued click.
 */
#include "platform/ui/internal/accessible_edit.h"

#include "platform/ui/internal/accessible_facts.h"

#include <QLineEdit>

namespace platform::ui {

AccessibleEdit::AccessibleEdit(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText)
{
}

QLineEdit* AccessibleEdit::line() const
{
    return qobject_cast<QLineEdit*>(object());
}

QString AccessibleEdit::readable_text() const
{
    // A password field looks empty here, so its length, caret and selection stay hidden along with
    // its characters.
    WindowRecord* record = record_of_accessible(object());
    if (!record || is_password_field(*record) || !line())
        return {};
    return line()->text();
}

QAccessible::Role AccessibleEdit::role() const
{
    return QAccessible::EditableText;
}

QString AccessibleEdit::text(QAccessible::Text kind) const
{
    WindowRecord* record = record_of_accessible(object());
    if (!record)
        return {};
    switch (kind) {
    case QAccessible::Name:
        return to_qt(record->label);
    case QAccessible::Value:
        return readable_text();
    default:
        return {};
    }
}

QAccessible::State AccessibleEdit::state() const
{
    return told_state(object(), QAccessible::EditableText);
}

// The cast picks the text interface's part of the object before the type is lost in the void
// pointer.
void* AccessibleEdit::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList AccessibleEdit::actionNames() const
{
    WindowRecord* record = record_of_accessible(object());
    if (!record || !input_allowed(record->handle))
        return {};
    return {setFocusAction()};
}

void AccessibleEdit::doAction(const QString& action)
{
    WindowRecord* record = record_of_accessible(object());
    // The click in the middle of the field gives it the focus by the same way as the mouse.
    if (record && actionNames().contains(action))
        queue_pointer_click(record->handle, widget(), widget()->rect().center());
}

void AccessibleEdit::selection(int selection_index, int* start_offset, int* end_offset) const
{
    *start_offset = *end_offset = 0;
    // There is at most one selection, index 0. The text is tested before line() is used, and the
    // offsets are already 0 if this returns. With "cd" selected in "abcdef" they become 2 and 4.
    if (selection_index != 0 || readable_text().isEmpty() || !line()->hasSelectedText())
        return;
    *start_offset = static_cast<int>(line()->selectionStart());
    *end_offset = static_cast<int>(line()->selectionEnd());
}

int AccessibleEdit::selectionCount() const
{
    return !readable_text().isEmpty() && line()->hasSelectedText() ? 1 : 0;
}

// The selection and the caret belong to the person at the keyboard.
void AccessibleEdit::addSelection(int, int)
{
}

void AccessibleEdit::removeSelection(int)
{
}

void AccessibleEdit::setSelection(int, int, int)
{
}

int AccessibleEdit::cursorPosition() const
{
    return readable_text().isEmpty() ? 0 : line()->cursorPosition();
}

void AccessibleEdit::setCursorPosition(int)
{
}

QString AccessibleEdit::text(int start_offset, int end_offset) const
{
    if (start_offset > end_offset)
        return {};
    // The end offset lies outside: 2 to 4 of "abcdef" is "cd". mid() cuts a range that runs past
    // the end.
    return readable_text().mid(start_offset, end_offset - start_offset);
}

int AccessibleEdit::characterCount() const
{
    return static_cast<int>(readable_text().size());
}

QRect AccessibleEdit::characterRect(int offset) const
{
    QString shown = readable_text();
    if (offset < 0 || offset >= shown.size())
        return {};
    QFontMetrics metrics = line()->fontMetrics();
    // The character begins where the text before it ends, so offset 2 starts after the width of
    // the first two characters. The box is as high as the field and is then moved to screen
    // coordinates.
    int left = metrics.horizontalAdvance(shown.left(offset));
    QRect character(left, 0, metrics.horizontalAdvance(shown.at(offset)), line()->height());
    return character.translated(line()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleEdit::offsetAtPoint(const QPoint& point) const
{
    // An empty or unreadable field has no character to hit, which -1 says.
    if (readable_text().isEmpty())
        return -1;
    return line()->cursorPositionAt(line()->mapFromGlobal(point));
}

void AccessibleEdit::scrollToSubstring(int, int)
{
}

// No formatting is told: the range is empty and stands at the offset asked for.
QString AccessibleEdit::attributes(int offset, int* start_offset, int* end_offset) const
{
    *start_offset = *end_offset = offset;
    return {};
}

}
