/*
 * Connects the program's windows to Qt's accessibility support. An installed factory chooses the
 * interface that describes a widget, and the notifying functions send events when a value, check
 * mark or text changes. Those functions share one gate, which stops them when accessibility is
 * inactive or the widget is missing or hidden.
 */
#include "platform/ui/accessibility.h"

#include "platform/ui/internal/accessible_control.h"
#include "platform/ui/internal/accessible_edit.h"
#include "platform/ui/internal/accessible_facts.h"
#include "platform/ui/internal/accessible_list.h"

#include <QLineEdit>
#include <QListWidget>

namespace platform::ui {

namespace {

QAccessibleInterface* interface_of_window(const QString&, QObject* object)
{
    // This check is what makes the static_cast to QWidget below valid.
    if (!object || !object->isWidgetType())
        return nullptr;
    WindowRecord* record = record_of_accessible(object);
    if (!record)
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // An object may have a record without being the record's own widget; such a line edit gets the
    // general interface at the end.
    if (object == record->widget.data() && qobject_cast<QLineEdit*>(widget))
        return new AccessibleEdit(widget);
    if (object == record->widget.data() && qobject_cast<QListWidget*>(widget))
        return new AccessibleList(widget);
    return new AccessibleControl(widget);
}

QWidget* listened_widget(WindowHandle window)
{
    if (!QAccessible::isActive())
        return nullptr;
    QWidget* widget = widget_of(window);
    return widget && widget->isVisible() ? widget : nullptr;
}

}

void install_accessibility()
{
    QAccessible::installFactory(interface_of_window);
}

// Deleting the interface also removes it from Qt's cache, so the next query goes through the
// factory again.
void describe_afresh(QWidget* widget)
{
    if (QAccessibleInterface* described = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}

void notify_accessible_value_changed(WindowHandle window)
{
    QWidget* widget = listened_widget(window);
    if (!widget)
        return;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QAccessibleValueInterface* value = accessible ? accessible->valueInterface() : nullptr;
    if (!value)
        return;
    QAccessibleValueChangeEvent event(widget, value->currentValue());
    QAccessible::updateAccessibility(&event);
}

void tell_checked_changed(WindowHandle window)
{
    QWidget* widget = listened_widget(window);
    if (!widget)
        return;
    QAccessible::State changed;
    // The event carries which flags changed, not their new values, so this is true even when the
    // mark was just cleared.
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void tell_text_changed(WindowHandle window)
{
    QWidget* widget = listened_widget(window);
    if (!widget)
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}
