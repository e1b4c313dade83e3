#include "platform/ui/internal/accessible_facts.h"

#include "platform/ui/internal/builtin_controls.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace platform::ui {

WindowRecord* record_of_accessible(const QObject* object)
{
    WindowRecord* record = record_of_widget(object);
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
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        spoken += text[i];
    }
    return spoken;
}

QAccessible::State common_state(const WindowRecord& record)
{
    QAccessible::State state;
    state.disabled = !input_allowed(record.handle);
    state.invisible = !is_window_visible(record.handle);
    if (record.is_child) {
        state.focusable = control_takes_focus(record.handle) && !state.disabled;
        state.focused = get_focus() == record.handle;
    } else {
        state.active = get_active_window() == record.handle;
    }
    return state;
}

bool queue_pointer_click(WindowHandle window, QWidget* widget, QPoint point, int clicks)
{
    if (!widget || !input_allowed(window) || !is_window_visible(window))
        return false;
    QPointF local(point);
    QPointF global(widget->mapToGlobal(point));
    auto post = [&](QEvent::Type type, Qt::MouseButtons held) {
        QCoreApplication::postEvent(widget, new QMouseEvent(type, local, global, Qt::LeftButton, held, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, Qt::NoButton);
    if (clicks == 2) {
        post(QEvent::MouseButtonDblClick, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return true;
}

}
