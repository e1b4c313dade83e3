/*
 * Describes a list box and its lines to assistive technology. The list makes line objects when
 * they are asked for, registers them with Qt and remembers their ids by row, while a line holds
 * just the view and a row number and reads its facts afresh at each call. Both look up the
 * window's record first and answer with empty or invalid values once it is gone. Actions run the
 * other way: focus is set directly, but a press on a line is posted as a pointer click.
 */
#include "platform/ui/internal/accessible_list.h"

#include "platform/ui/controls/controls.h"
#include "platform/ui/internal/accessible_facts.h"

#include <QListWidget>

namespace platform::ui {

namespace {

WindowRecord* record_of_view(const QListWidget* view)
{
    return view ? record_of_accessible(view) : nullptr;
}

bool is_multiple(const WindowRecord& record)
{
    return (record.style & (list_style::multiple_selection | list_style::extended_selection)) != 0;
}

// Single selection: the selected line; multiple kinds: the line at the caret.
int told_line(const WindowRecord& record, const QListWidget& view)
{
    // The row is -1 in a list without a current line, and item(-1) would give a null pointer
    // below.
    int current = view.currentRow();
    if (current < 0)
        return -1;
    // The condition groups as (multiple or selected) ? current : -1. With the caret on row 3 and
    // that row unselected, a multiple list tells 3 and a single one -1.
    return is_multiple(record) || view.item(current)->isSelected() ? current : -1;
}

}

AccessibleList::AccessibleList(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::List)
{
}

AccessibleList::~AccessibleList()
{
    // child() registered these lines with Qt, which holds them by id, so they have to be removed
    // here or they would outlive their list.
    for (const auto& [line, id] : m_lines)
        QAccessible::deleteAccessibleInterface(id);
}

QListWidget* AccessibleList::view() const
{
    return qobject_cast<QListWidget*>(object());
}

QAccessible::Role AccessibleList::role() const
{
    return QAccessible::List;
}

QString AccessibleList::text(QAccessible::Text kind) const
{
    WindowRecord* record = record_of_view(view());
    if (!record)
        return {};
    if (kind == QAccessible::Name)
        return to_qt(record->label);
    if (kind == QAccessible::Value) {
        int line = told_line(*record, *view());
        return line >= 0 ? view()->item(line)->text() : QString();
    }
    return {};
}

QAccessible::State AccessibleList::state() const
{
    return told_state(view(), QAccessible::List);
}

int AccessibleList::childCount() const
{
    // Zero once the window's record is gone, which also makes child() refuse every index from then
    // on.
    return view() && record_of_view(view()) ? view()->count() : 0;
}

QAccessibleInterface* AccessibleList::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The same row gives the same object for as long as its id is registered. The key is the row
    // and not the item: after an insertion at the top, the object of row 2 describes whatever item
    // now stands there.
    auto found = m_lines.find(index);
    if (found != m_lines.end()) {
        if (QAccessibleInterface* line = QAccessible::accessibleInterface(found->second))
            return line;
        // Qt no longer knows the id, so the entry is dropped and a new line is registered under
        // the same row.
        m_lines.erase(found);
    }
    auto* line = new AccessibleListLine(view(), index);
    m_lines[index] = QAccessible::registerAccessibleInterface(line);
    return line;
}

int AccessibleList::indexOfChild(const QAccessibleInterface* child) const
{
    auto* line = dynamic_cast<const AccessibleListLine*>(child);
    // A line of another list, a line past the end and any other kind of interface all give -1.
    return line && line->isValid() && line->parent() == this ? line->line() : -1;
}

QAccessibleInterface* AccessibleList::childAt(int x, int y) const
{
    if (!view())
        return nullptr;
    // The interface asks in screen coordinates, while itemAt() counts from the viewport's corner.
    // A point below the last line finds no item and gives nullptr.
    QPoint in_viewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    QListWidgetItem* item = view()->itemAt(in_viewport);
    return item ? child(view()->row(item)) : nullptr;
}

QAccessibleInterface* AccessibleList::focusChild() const
{
    WindowRecord* record = record_of_view(view());
    // Needs both the layer's focus on this window and a current row; the row alone stays set when
    // the focus moves elsewhere.
    if (!record || get_focus() != record->handle || view()->currentRow() < 0)
        return nullptr;
    return child(view()->currentRow());
}

QStringList AccessibleList::actionNames() const
{
    WindowRecord* record = record_of_view(view());
    if (!record || !input_allowed(record->handle))
        return {};
    return {setFocusAction()};
}

void AccessibleList::doAction(const QString& action)
{
    WindowRecord* record = record_of_view(view());
    // Asking actionNames() again repeats the check for input, so a disabled list ignores the
    // request. Focus is the single action offered, hence no further choice.
    if (record && actionNames().contains(action))
        set_focus(record->handle);
}

AccessibleListLine::AccessibleListLine(QListWidget* view, int line)
    : m_view(view)
    , m_line(line)
{
}

bool AccessibleListLine::isValid() const
{
    // The view pointer clears itself when the widget dies, and the row test catches a list that
    // shrank: row 4 is invalid with three lines left and valid again once there are five.
    return m_view && record_of_view(m_view) && m_line < m_view->count();
}

QObject* AccessibleListLine::object() const
{
    // A line is no QObject, so window() and parent() find their way through the view instead.
    return nullptr;
}

QWindow* AccessibleListLine::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleListLine::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString AccessibleListLine::text(QAccessible::Text kind) const
{
    if (!isValid() || kind != QAccessible::Name)
        return {};
    return m_view->item(m_line)->text();
}

QRect AccessibleListLine::rect() const
{
    if (!isValid())
        return {};
    QRect shown = m_view->visualItemRect(m_view->item(m_line));
    // The item's rectangle counts from the viewport. With the viewport's corner at (100, 200) on
    // the screen, a line at (0, 32) is reported at (100, 232).
    return shown.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role AccessibleListLine::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State AccessibleListLine::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // Not null here, because isValid() has just found the same record.
    WindowRecord* record = record_of_view(m_view);
    state.selectable = true;
    state.selected = m_view->item(m_line)->isSelected();
    state.disabled = !input_allowed(record->handle);
    state.focusable = !state.disabled;
    state.focused = get_focus() == record->handle && m_view->currentRow() == m_line;
    QRect shown = m_view->visualItemRect(m_view->item(m_line));
    // A line that shows even in part does not count as offscreen.
    state.offscreen = !m_view->viewport()->rect().intersects(shown);
    return state;
}

void* AccessibleListLine::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the action interface is the second base class, so its address differs from
    // that of the object, and the caller gets a bare void pointer.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

// Press activates the line (a double click); toggle selects or marks it (a click).
QStringList AccessibleListLine::actionNames() const
{
    // isValid() has to come first, since it proves that the record dereferenced after it exists.
    if (!isValid() || !input_allowed(record_of_view(m_view)->handle))
        return {};
    return {pressAction(), toggleAction()};
}

void AccessibleListLine::doAction(const QString& action)
{
    if (!actionNames().contains(action))
        return;
    WindowRecord* record = record_of_view(m_view);
    QListWidgetItem* item = m_view->item(m_line);
    // Scrolling comes before measuring, because the rectangle depends on the scroll position and a
    // click at a line outside the viewport would miss it.
    m_view->scrollToItem(item);
    QPoint centre = m_view->visualItemRect(item).center();
    queue_pointer_click(record->handle, m_view->viewport(), centre, action == pressAction() ? 2 : 1);
}

}
