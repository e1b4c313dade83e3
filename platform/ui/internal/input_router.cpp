/*
 * Turns Qt's input events into messages of the layer's queue. The event filter finds the window by
 * a property on the object, checks that it takes input, and queues a key, mouse or close message
 * instead of letting the widget act at once. A copy of each key or mouse event is stored under a
 * serial number that the message carries, so the event can be found again from the message. The
 * remaining functions answer whether a window takes input, translate key codes and tie objects to
 * windows.
 */
#include "platform/ui/internal/input_router.h"

#include "platform/ui/internal/window_state.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace platform::ui {

namespace {

std::uint32_t remember_input(QObject* target, const QEvent& event)
{
    auto& s = state();
    std::uint32_t serial = ++s.last_input;
    // Zero stands for a message without a stored event, as the close request below uses it, so the
    // counter skips it when it wraps.
    if (serial == 0)
        serial = ++s.last_input;
    // Qt's event lives only until its delivery ends, while the message may wait in the queue;
    // hence the clone.
    s.input_events[serial] = InputEvent{target, std::shared_ptr<QEvent>(event.clone())};
    // Events of messages nobody dispatched are forgotten after a while.
    while (s.input_events.size() > 256)
        s.input_events.erase(s.input_events.begin());
    return serial;
}

void queue_input(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter, std::uint32_t input)
{
    Message message;
    message.window = window;
    message.id = id;
    message.word_parameter = word;
    message.long_parameter = long_parameter;
    // Time and pointer position are those of queuing, not of the later moment when the message is
    // taken out.
    message.time = message_time_now();
    QPoint pointer = QCursor::pos();
    message.point = Point{pointer.x(), pointer.y()};
    message.input = input;
    state().queue.push_back(message);
}

LongParam client_position(WindowHandle window, QObject* target, QPointF position)
{
    QPoint point = position.toPoint();
    auto* from = qobject_cast<QWidget*>(target);
    QWidget* to = widget_of(window);
    // The event may come from a widget other than the window's own, such as a viewport. Both are
    // measured from the top-level window: a point (5, 5) in a widget at (10, 20) is (15, 25)
    // there, and (11, 19) for a window at (4, 6).
    if (from && to && from != to)
        point = from->mapTo(to->window(), point) - to->mapTo(to->window(), QPoint(0, 0));
    // Each coordinate is cut to 16 bits, so -3 left of the window travels as 0xFFFD and has to be
    // read back as signed.
    return make_long(static_cast<std::uint16_t>(point.x()), static_cast<std::uint16_t>(point.y()));
}

bool route_key(QObject* target, WindowHandle window, QKeyEvent* key)
{
    auto& s = state();
    int virtual_key = virtual_key_of(*key);
    bool press = key->type() == QEvent::KeyPress;
    // Noted before the check for input, so that a key released over a disabled window does not
    // remain marked as down. The range test keeps the index within the table and leaves out
    // unknown keys, whose code is 0.
    if (virtual_key > 0 && virtual_key < 256)
        s.async_down[virtual_key] = press;
    if (!input_allowed(window))
        return true;
    // Alt itself is tested by its key code, so its own press and release are system messages
    // whatever the modifiers say.
    bool alt = key->modifiers().testFlag(Qt::AltModifier) || virtual_key == key::alt;
    MessageId id = press ? (alt ? MessageId::SystemKeyDown : MessageId::KeyDown)
                         : (alt ? MessageId::SystemKeyUp : MessageId::KeyUp);
    // A first press carries 0x00000001, a repeat 0x40000001 and a release 0xC0000001.
    LongParam flags = 1;
    if (key->isAutoRepeat())
        flags |= LongParam(1) << 30;
    if (!press)
        flags |= (LongParam(1) << 30) | (LongParam(1) << 31);
    queue_input(window, id, static_cast<WordParam>(virtual_key), flags, remember_input(target, *key));
    return true;
}

bool route_mouse(QObject* target, WindowHandle window, QMouseEvent* mouse)
{
    if (!input_allowed(window))
        return true;
    MessageId id;
    bool left = mouse->button() == Qt::LeftButton;
    bool right = mouse->button() == Qt::RightButton;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        if (!left && !right)
            return true;
        id = left ? MessageId::LeftButtonDown : MessageId::RightButtonDown;
        break;
    case QEvent::MouseButtonRelease:
        if (!left && !right)
            return true;
        id = left ? MessageId::LeftButtonUp : MessageId::RightButtonUp;
        break;
    case QEvent::MouseButtonDblClick:
        // Qt sends this event in place of the second press, so the window gets down, up, double
        // click, up.
        if (!left)
            return true;
        id = MessageId::LeftButtonDoubleClick;
        break;
    case QEvent::MouseMove: {
        send_message(window, MessageId::SetCursor, window.value, make_long(1, static_cast<std::uint16_t>(MessageId::MouseMove)));
        auto& queue = state().queue;
        // Replaces a waiting move only when it is the newest message and for the same window. A
        // move queued before a click stays, so positions and clicks keep their order.
        if (!queue.empty() && queue.back().id == MessageId::MouseMove && queue.back().window == window)
            queue.pop_back();
        id = MessageId::MouseMove;
        break;
    }
    default:
        return false;
    }
    // The button state is the one after the event: a left press with Shift gives 0x0005, a left
    // release with Control just 0x0008.
    WordParam buttons = 0;
    if (mouse->buttons().testFlag(Qt::LeftButton))
        buttons |= 0x0001;
    if (mouse->buttons().testFlag(Qt::RightButton))
        buttons |= 0x0002;
    if (mouse->modifiers().testFlag(Qt::ShiftModifier))
        buttons |= 0x0004;
    if (mouse->modifiers().testFlag(Qt::ControlModifier))
        buttons |= 0x0008;
    queue_input(window, id, buttons, client_position(window, target, mouse->position()), remember_input(target, *mouse));
    return true;
}

}

bool InputRouter::eventFilter(QObject* watched, QEvent* event)
{
    auto& s = state();
    // An event that is being given back to its widget has to pass; queued once more, it would not
    // get there.
    if (event == s.handing_back)
        return false;
    WindowRecord* record = record_of_widget(watched);
    if (!record)
        return false;
    WindowHandle window = record->handle;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Keys reach the queue as keys; the display's own shortcuts (the menu
        // bar's Alt+letter) would skip it.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return route_key(watched, window, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return route_mouse(watched, window, static_cast<QMouseEvent*>(event));
    case QEvent::Close:
        // Ignoring the event keeps the window open, and the queued command leaves the decision to
        // its procedure. For a window that takes no input the request is dropped. Child windows
        // close in Qt's own way.
        if (!record->is_child) {
            event->ignore();
            if (input_allowed(window))
                queue_input(window, MessageId::SystemCommand, system_command_close, 0, 0);
            return true;
        }
        return false;
    case QEvent::WindowActivate:
        // The comparison avoids activating a window that the layer already holds as active. The
        // event goes on to Qt in either case.
        if (!record->is_child && s.active != window && input_allowed(window))
            set_active_window(window);
        return false;
    default:
        return false;
    }
}

// Walks from the window up to its first ancestor that is no child, and each one on the way must be
// enabled: an enabled button in a disabled dialog takes no input. The walk stops there, so the
// parent of a top-level window has no say. An unknown handle gives false.
bool input_allowed(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    while (record) {
        if (!record->enabled)
            return false;
        if (!record->is_child)
            return true;
        record = find_window_record(record->parent);
    }
    return false;
}

int virtual_key_of(const QKeyEvent& event)
{
    int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return key::f1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return key::back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is the same key as Tab.
    case Qt::Key_Backtab: return key::tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::enter;
    case Qt::Key_Shift: return key::shift;
    case Qt::Key_Control: return key::control;
    case Qt::Key_Alt: return key::alt;
    case Qt::Key_Escape: return key::escape;
    case Qt::Key_Space: return key::space;
    case Qt::Key_PageUp: return key::page_up;
    case Qt::Key_PageDown: return key::page_down;
    case Qt::Key_End: return key::end;
    case Qt::Key_Home: return key::home;
    case Qt::Key_Left: return key::left;
    case Qt::Key_Up: return key::up;
    case Qt::Key_Right: return key::right;
    case Qt::Key_Down: return key::down;
    case Qt::Key_Insert: return key::insert;
    case Qt::Key_Delete: return key::del;
    default: return 0;
    }
}

WindowRecord* record_of_widget(const QObject* object)
{
    if (!object)
        return nullptr;
    // The property is set by route_input(); objects without it, such as Qt's inner widgets, belong
    // to no window and their events pass unchanged.
    QVariant value = object->property("vorlex.window");
    if (!value.isValid())
        return nullptr;
    return find_window_record(WindowHandle{static_cast<std::uint16_t>(value.toUInt())});
}

void route_input(QObject* object, WindowHandle window)
{
    // Set even when there is no router, because record_of_widget() needs the property on its own.
    // Several objects may carry the same window's handle.
    object->setProperty("vorlex.window", window.value);
    if (state().router)
        object->installEventFilter(state().router.get());
}

}
