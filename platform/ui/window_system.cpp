/*
 * Keeps the table of windows by handle and the classes they are made from, and ties each window to
 * a Qt widget. create_window stores a record, builds the widget and then sends Create;
 * destroy_window sends Destroy down the tree before it removes records. A message handler may
 * destroy windows, so records are looked up again after messages that matter. Focus and activation
 * are kept in the shared state and passed on to Qt from there. start_window_system must run before
 * windows can be made, and reset_window_system returns the state to its beginning.
 */
#include "platform/ui/window_system.h"

#include "platform/ui/atoms.h"
#include "platform/ui/global_memory.h"

#include "platform/ui/internal/accessible_facts.h"
#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/input_router.h"
#include "platform/ui/internal/menu_internals.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/internal/surface_widget.h"
#include "platform/ui/internal/window_state.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform::ui {

WindowSystemState& state()
{
    static WindowSystemState instance;
    return instance;
}

namespace {

// Class names are matched without regard to case: "BorDlg" and "BORDLG" share one key.
std::string class_key(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

ClassEntry* find_class(std::string_view name)
{
    auto found = state().classes.find(class_key(name));
    return found == state().classes.end() ? nullptr : &found->second;
}

// The search goes on from the last value given out, so a handle just freed is not used again until
// the others have had their turn. After 0xFFFF comes 0, which is skipped because it means no
// window, and so is the broadcast handle. A record counts as taken until it is erased, even when
// marked destroyed.
WindowHandle next_free_handle()
{
    auto& s = state();
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        s.last_handle = static_cast<std::uint16_t>(s.last_handle + 1);
        if (s.last_handle == 0 || WindowHandle{s.last_handle} == broadcast_window)
            continue;
        if (!s.windows.contains(s.last_handle))
            return WindowHandle{s.last_handle};
    }
    return {};
}

// A class with a factory brings its own widget. The others get a SurfaceWidget and the mark
// uses_surface, which makes painting go through the record's image and update region.
QWidget* make_widget(WindowRecord& record, const ClassEntry& entry, QWidget* parent_widget)
{
    QWidget* widget = nullptr;
    if (entry.factory) {
        widget = entry.factory(record, parent_widget);
    } else {
        record.uses_surface = true;
        widget = new SurfaceWidget(record.handle, parent_widget);
    }
    return widget;
}

// The system menu and minimise styles count only together with a full caption; without one the
// window is frameless whatever else is set.
Qt::WindowFlags top_level_flags(std::uint32_t window_style)
{
    Qt::WindowFlags flags = Qt::Window;
    if ((window_style & style::caption) == style::caption) {
        flags |= Qt::WindowTitleHint;
        if (window_style & style::system_menu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (window_style & style::minimize_box)
            flags |= Qt::WindowMinimizeButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if (window_style & style::popup)
        flags |= Qt::Dialog;
    return flags;
}

// Puts a window before everything below it. destroy_window relies on this order to send Destroy to
// a parent before its children.
void collect_descendants(WindowHandle window, std::vector<WindowHandle>& order)
{
    order.push_back(window);
    for (const auto& [value, record] : state().windows) {
        if (record->parent == window && !record->destroyed)
            collect_descendants(record->handle, order);
    }
}

}

// A record marked destroyed counts as gone although it is still in the table. The pointer is good
// only until the window is erased, so do not keep it across a call that may run a window
// procedure.
WindowRecord* find_window_record(WindowHandle window)
{
    auto found = state().windows.find(window.value);
    if (found == state().windows.end() || found->second->destroyed)
        return nullptr;
    return found->second.get();
}

QWidget* widget_of(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record ? record->widget.data() : nullptr;
}

// Gives direct children only; popups that merely have the window as owner are left out. The serial
// is needed for the order, because handle values start again from the bottom after a wrap.
std::vector<WindowHandle> child_windows(WindowHandle parent)
{
    std::vector<WindowRecord*> children;
    for (const auto& [value, record] : state().windows) {
        if (record->parent == parent && record->is_child && !record->destroyed)
            children.push_back(record.get());
    }
    // Creation order is the order of the old platform's child list.
    std::sort(children.begin(), children.end(),
              [](const WindowRecord* a, const WindowRecord* b) { return a->serial < b->serial; });
    std::vector<WindowHandle> result;
    result.reserve(children.size());
    for (WindowRecord* child : children)
        result.push_back(child->handle);
    return result;
}

// Each child is followed by its own descendants before the next child comes: A, the windows inside
// A, then B.
std::vector<WindowHandle> enum_child_windows(WindowHandle parent)
{
    std::vector<WindowHandle> result;
    for (WindowHandle child : child_windows(parent)) {
        result.push_back(child);
        std::vector<WindowHandle> below = enum_child_windows(child);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

// Popups with an owner are included, since only is_child decides.
std::vector<WindowHandle> top_level_windows()
{
    std::vector<WindowRecord*> windows;
    for (const auto& [value, record] : state().windows) {
        if (!record->is_child && !record->destroyed)
            windows.push_back(record.get());
    }
    std::sort(windows.begin(), windows.end(),
              [](const WindowRecord* a, const WindowRecord* b) { return a->serial < b->serial; });
    std::vector<WindowHandle> result;
    result.reserve(windows.size());
    for (WindowRecord* window : windows)
        result.push_back(window->handle);
    return result;
}

void keep_window_hidden(WindowHandle window)
{
    if (WindowRecord* record = find_window_record(window)) {
        // Hiding has to come first: once never_shown is set, show_window returns without doing
        // anything, for hiding too.
        show_window(window, Show::Hide);
        record->never_shown = true;
    }
}

std::size_t window_count()
{
    std::size_t count = 0;
    for (const auto& [value, record] : state().windows) {
        if (!record->destroyed)
            ++count;
    }
    return count;
}

void register_builtin_class(WindowClass window_class, WidgetFactory factory)
{
    // The key is taken before the class is moved from in the next statement. An existing entry
    // with the same name is replaced, which register_class would refuse.
    std::string key = class_key(window_class.name);
    state().classes[key] = ClassEntry{std::move(window_class), std::move(factory), true, {}};
}

bool register_class(WindowClass window_class)
{
    // A name that differs only in case from a registered one, built-in classes included, is
    // refused.
    if (window_class.name.empty() || !window_class.procedure || find_class(window_class.name))
        return false;
    std::string key = class_key(window_class.name);
    state().classes[key] = ClassEntry{std::move(window_class), {}, false, {}};
    return true;
}

bool is_class_registered(std::string_view name)
{
    return find_class(name) != nullptr;
}

const ClassEntry* class_entry_of(const WindowRecord& record)
{
    return find_class(record.class_name);
}

bool set_class_accessibility(std::string_view class_name, ClassAccessibility accessibility)
{
    ClassEntry* entry = find_class(class_name);
    if (!entry)
        return false;
    entry->accessibility = std::move(accessibility);
    return true;
}

QString to_qt(std::string_view ansi)
{
    return QString::fromStdString(ansi_to_utf8(ansi));
}

std::string from_qt(const QString& text)
{
    return utf8_to_ansi_lossy(text.toStdString());
}

// Gives no window when the class is unknown, the system is not started, a child lacks a living
// parent, the handles are used up, or the window is gone after Create.
WindowHandle create_window(const CreateParameters& parameters)
{
    auto& s = state();
    ClassEntry* entry = find_class(parameters.class_name);
    if (!entry || !window_system_started())
        return {};
    bool is_child = (parameters.style & style::child) != 0;
    WindowRecord* parent = find_window_record(parameters.parent);
    if (is_child && !parent)
        return {};
    WindowHandle handle = next_free_handle();
    if (!handle)
        return {};

    auto record = std::make_unique<WindowRecord>();
    record->handle = handle;
    record->serial = ++s.last_serial;
    record->class_name = entry->window_class.name;
    record->procedure = entry->window_class.procedure;
    record->style = parameters.style;
    record->id = is_child ? parameters.id : 0;
    // For a top-level window this is its owner, not a parent; is_child tells the two apart
    // wherever the field is read.
    record->parent = parent ? parent->handle : WindowHandle{};
    record->is_child = is_child;
    record->text = parameters.text;
    record->enabled = (parameters.style & style::disabled) == 0;
    record->background = entry->window_class.background;
    record->cursor = entry->window_class.cursor;
    record->font = dialog_font_handle();
    // The record lives on the heap, so this reference stays good when the pointer moves into the
    // table. It must be there before the widget is made and messages go out, because handlers find
    // the window through the table.
    WindowRecord& stored = *record;
    s.windows[handle.value] = std::move(record);

    // An owner is not passed to Qt as parent, so Qt nests only real children.
    QWidget* parent_widget = is_child ? parent->widget.data() : nullptr;
    QWidget* widget = make_widget(stored, *entry, parent_widget);
    stored.widget = widget;
    widget->setProperty("vorlex.window", handle.value);
    describe_afresh(widget);
    widget->setFont(dialog_font());
    widget->setMouseTracking(true);
    // Qt is kept from moving the focus by itself on clicks or Tab; set_focus does that, so that
    // the state and the focus messages agree.
    widget->setFocusPolicy(Qt::NoFocus);
    if (is_child) {
        widget->setGeometry(parameters.rectangle.left, parameters.rectangle.top, parameters.rectangle.width(),
                            parameters.rectangle.height());
        if (!stored.enabled)
            widget->setEnabled(false);
    } else {
        widget->setWindowFlags(top_level_flags(parameters.style));
        widget->setWindowTitle(to_qt(parameters.text));
        // Closing must not delete the widget, since the record still refers to it;
        // bury_dead_widgets does the deleting.
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        widget->setGeometry(parameters.rectangle.left, parameters.rectangle.top,
                            std::max(1, parameters.rectangle.width()), std::max(1, parameters.rectangle.height()));
    }
    if (stored.cursor == StandardCursor::Wait)
        widget->setCursor(Qt::WaitCursor);
    route_input(widget, handle);
    if (!is_child)
        give_class_menu(handle);

    // A Create handler refuses the window by answering -1.
    if (send_message(handle, MessageId::Create, 0, parameters.create_parameter) == -1) {
        destroy_window(handle);
        return {};
    }
    // The handler may also have destroyed the window without answering -1.
    if (!find_window_record(handle))
        return {};
    if (parameters.style & style::visible)
        show_window(handle, Show::Show);
    return handle;
}

// Works in stages: owned popups, hiding, Destroy messages, marking, then removal from the table.
// While messages go out the records are still in place, so a handler can still ask about the
// window and its children.
bool destroy_window(WindowHandle window)
{
    auto& s = state();
    WindowRecord* record = find_window_record(window);
    if (!record)
        return false;

    // The handles are collected first, because destroying a popup changes the table and would
    // upset a loop over it.
    std::vector<WindowHandle> owned;
    for (const auto& [value, other] : s.windows) {
        if (!other->is_child && other->parent == window && !other->destroyed)
            owned.push_back(other->handle);
    }
    for (WindowHandle popup : owned)
        destroy_window(popup);

    // Handlers of the popups may have destroyed this very window in the meantime.
    record = find_window_record(window);
    if (!record)
        return false;
    // Hiding a window that was active already passes the activation to a visible owner.
    if (!record->is_child && record->visible)
        show_window(window, Show::Hide);

    std::vector<WindowHandle> order;
    collect_descendants(window, order);
    for (WindowHandle each : order) {
        if (find_window_record(each))
            send_message(each, MessageId::Destroy);
    }
    // Marking is a second pass, so every window in the list has had its Destroy before any of them
    // disappears for find_window_record.
    for (WindowHandle each : order) {
        WindowRecord* gone = find_window_record(each);
        if (!gone)
            continue;
        gone->destroyed = true;
        // Open painters must end while the surfaces they draw on still exist.
        close_all_paint_targets_of(each);
        forget_window_messages(each);
        if (s.focus == each)
            s.focus = {};
        if (s.active == each)
            s.active = {};
    }

    // Read straight from the table, as find_window_record no longer returns a record that is
    // marked.
    record = s.windows.at(window.value).get();
    WindowHandle owner = record->is_child ? WindowHandle{} : record->parent;
    if (QWidget* widget = record->widget.data()) {
        // The widget may be in the middle of handling an event, so it is only hidden and queued
        // here. Clearing the property keeps late events from leading to a handle that may soon
        // name another window.
        widget->hide();
        widget->setProperty("vorlex.window", QVariant());
        s.graveyard.push_back(widget);
    }
    if (QWidget* frame = record->frame.data()) {
        frame->hide();
        frame->setProperty("vorlex.window", QVariant());
        s.graveyard.push_back(frame);
    }
    if (MenuHandle menu = record->menu) {
        record->menu = {};
        destroy_menu(menu);
    }
    for (WindowHandle each : order)
        s.windows.erase(each.value);

    // Activation goes to the owner only when nothing else has become active, for example through a
    // handler.
    if (!s.active && owner && find_window_record(owner) && is_window_visible(owner))
        set_active_window(owner);
    bury_dead_widgets();
    return true;
}

// Does nothing while a message is being dispatched, since a widget further up the call stack might
// be among the dead; the list then waits for a later call.
void bury_dead_widgets()
{
    auto& s = state();
    if (s.dispatch_depth > 0)
        return;
    // The list is moved out first, so widgets queued while others are being deleted land in a
    // fresh list and do not disturb the loop.
    auto dead = std::move(s.graveyard);
    s.graveyard.clear();
    for (auto& widget : dead) {
        // Deleting a parent deletes its Qt children, so a later entry may be empty by now.
        if (widget)
            delete widget.data();
    }
}

bool is_window(WindowHandle window)
{
    return find_window_record(window) != nullptr;
}

std::string class_name(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record ? record->class_name : std::string();
}

std::uint32_t window_style(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record ? record->style : 0;
}

// Gives the owner for a top-level window, so the result alone does not show that the window is a
// child.
WindowHandle get_parent(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record ? record->parent : WindowHandle{};
}

// Climbs only through child links and stops at the first window that is not a child; its owner is
// not followed.
WindowHandle top_level_window(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    while (record && record->is_child)
        record = find_window_record(record->parent);
    return record ? record->handle : WindowHandle{};
}

// Calls the procedure of the window's class and not the one in the record, so the class's own
// behaviour can be reached even if the two differ.
MessageResult call_class_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return 0;
    ClassEntry* entry = find_class(record->class_name);
    if (!entry)
        return 0;
    WindowProcedure procedure = entry->window_class.procedure;
    return procedure(window, id, word, long_parameter);
}

bool set_window_text(WindowHandle window, std::string_view text)
{
    if (!is_window(window))
        return false;
    // A string_view need not end in a terminator, but the receiver gets a plain pointer. The copy
    // supplies the terminator and lives until the message has been handled.
    std::string copy(text);
    return send_message(window, MessageId::SetText, 0, reinterpret_cast<LongParam>(copy.c_str())) != 0;
}

std::string get_window_text(WindowHandle window)
{
    std::string text;
    // The long parameter points to a std::string and not to a character buffer, so a procedure
    // that answers GetText must write to it as such.
    if (is_window(window))
        send_message(window, MessageId::GetText, 0x7FFFFFFF, reinterpret_cast<LongParam>(&text));
    return text;
}

int get_window_text_length(WindowHandle window)
{
    if (!is_window(window))
        return 0;
    return static_cast<int>(send_message(window, MessageId::GetTextLength));
}

// Returns whether the window was visible before, not whether the call worked. The ShowWindow
// message is sent only when the visibility changes.
bool show_window(WindowHandle window, Show command)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->widget || record->never_shown)
        return false;
    bool was_visible = record->visible;
    QWidget* widget = desktop_widget(*record);
    if (command == Show::Hide) {
        if (!was_visible)
            return false;
        // The flag changes before the message goes out, so a handler that asks already sees the
        // window as hidden.
        record->visible = false;
        widget->hide();
        send_message(window, MessageId::ShowWindow, 0);
        if (!record->is_child && state().active == window) {
            state().active = {};
            if (record->parent && is_window_visible(record->parent))
                set_active_window(record->parent);
        }
        return was_visible;
    }
    record->visible = true;
    if (!was_visible)
        send_message(window, MessageId::ShowWindow, 1);
    // The ShowWindow handler may have destroyed the window; the widget must then not be shown
    // again.
    record = find_window_record(window);
    if (!record)
        return was_visible;
    if (command == Show::Minimized)
        widget->showMinimized();
    else
        widget->show();
    if (record->uses_surface)
        invalidate_rect(window);
    if (!record->is_child && command != Show::NoActivate && command != Show::Minimized)
        set_active_window(window);
    return was_visible;
}

// A visible child inside a hidden parent counts as hidden, so the whole chain up to the top-level
// window is checked. Whether an owner is visible does not matter.
bool is_window_visible(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    while (record) {
        if (!record->visible)
            return false;
        if (!record->is_child)
            return true;
        record = find_window_record(record->parent);
    }
    return false;
}

// Returns whether the window was disabled before. If the state is already as asked, no message is
// sent.
bool enable_window(WindowHandle window, bool enable)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return false;
    bool was_disabled = !record->enabled;
    if (record->enabled == enable)
        return was_disabled;
    record->enabled = enable;
    // A disabled top-level window keeps its look and only stops taking input.
    if (record->is_child && record->widget)
        record->widget->setEnabled(enable);
    // Climbs from the focus through child links. If the disabled window holds the focus or is
    // above it, the focus is dropped: disabling a dialog takes it from an edit field inside.
    if (!enable) {
        WindowHandle focus = state().focus;
        WindowHandle walk = focus;
        while (walk && walk != window)
            walk = find_window_record(walk) && find_window_record(walk)->is_child ? get_parent(walk) : WindowHandle{};
        if (walk == window && focus)
            set_focus({});
    }
    send_message(window, MessageId::Enable, enable ? 1 : 0);
    if (record->uses_surface)
        invalidate_rect(window);
    return was_disabled;
}

// Looks at the window's own flag only; a child of a disabled parent still counts as enabled.
bool is_window_enabled(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record && record->enabled;
}

Rect get_client_rect(WindowHandle window)
{
    QWidget* widget = widget_of(window);
    if (!widget)
        return {};
    return Rect{0, 0, widget->width(), widget->height()};
}

Rect get_window_rect(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    QWidget* widget = record ? desktop_widget(*record) : nullptr;
    if (!widget)
        return {};
    QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    // For a visible top-level window the rectangle includes the frame and title bar that the
    // desktop adds; otherwise it is just the widget's own area.
    if (widget->isWindow() && widget->isVisible()) {
        QRect frame = widget->frameGeometry();
        return Rect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    }
    return Rect{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
}

bool move_window(WindowHandle window, Rect rectangle, bool repaint)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->widget)
        return false;
    desktop_widget(*record)->setGeometry(rectangle.left, rectangle.top, std::max(0, rectangle.width()),
                                         std::max(0, rectangle.height()));
    if (record->frame)
        fit_menu_frame(*record);
    // Coordinates are cut to 16 bits, so a left edge of -5 travels as 65531 and has to be read as
    // a signed value. Move and Size are sent even when nothing has changed, after the widget has
    // its new geometry.
    send_message(window, MessageId::Move, 0, make_long(static_cast<std::uint16_t>(rectangle.left),
                                                       static_cast<std::uint16_t>(rectangle.top)));
    send_message(window, MessageId::Size, 0, make_long(static_cast<std::uint16_t>(rectangle.width()),
                                                       static_cast<std::uint16_t>(rectangle.height())));
    if (repaint)
        invalidate_rect(window);
    return true;
}

Point client_to_screen(WindowHandle window, Point point)
{
    QWidget* widget = widget_of(window);
    if (!widget)
        return point;
    QPoint global = widget->mapToGlobal(QPoint(point.x, point.y));
    return Point{global.x(), global.y()};
}

// Returns the window that had the focus before. An empty handle takes the focus away from
// everyone; an unknown window changes nothing.
WindowHandle set_focus(WindowHandle window)
{
    auto& s = state();
    WindowHandle previous = s.focus;
    if (window && !is_window(window))
        return {};
    if (window == previous)
        return previous;
    if (window) {
        // The top-level window is activated first, and its handlers may move the focus themselves.
        // If they chose this window the work is done; if not, the previous holder is read again,
        // so that KillFocus reaches the right one.
        WindowHandle top = top_level_window(window);
        if (top != s.active)
            set_active_window(top);
        if (s.focus == window)
            return previous;
        previous = s.focus;
    }
    s.focus = window;
    if (previous && is_window(previous))
        send_message(previous, MessageId::KillFocus, window.value);
    // The KillFocus handler may have set the focus elsewhere. That newer choice stands, and this
    // window gets no SetFocus.
    if (s.focus != window)
        return previous;
    if (window) {
        if (QWidget* widget = widget_of(window))
            widget->setFocus(Qt::OtherFocusReason);
        // The top-level window remembers which of its windows had the focus last.
        if (WindowRecord* top = find_window_record(top_level_window(window)))
            top->last_focus = window;
        send_message(window, MessageId::SetFocus, previous.value);
    }
    return previous;
}

WindowHandle get_focus()
{
    return state().focus;
}

WindowHandle get_active_window()
{
    return state().active;
}

// A child stands for its top-level window. The old window hears of the change first, then the
// widget is raised, a focus left in another window is dropped, and the new window is told last.
WindowHandle set_active_window(WindowHandle window)
{
    auto& s = state();
    WindowHandle previous = s.active;
    window = top_level_window(window);
    if (!window || window == previous)
        return previous;
    // Stored before any message goes out, so a handler that activates the same window again
    // returns at once instead of recursing.
    s.active = window;
    if (previous && is_window(previous))
        send_message(previous, MessageId::Activate, 0, window.value);
    if (WindowRecord* record = find_window_record(window); record && desktop_widget(*record)) {
        desktop_widget(*record)->raise();
        desktop_widget(*record)->activateWindow();
    }
    if (s.focus && top_level_window(s.focus) != window)
        set_focus({});
    send_message(window, MessageId::Activate, 1, previous.value);
    return previous;
}

bool bring_window_to_top(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    QWidget* widget = record ? desktop_widget(*record) : nullptr;
    if (!widget)
        return false;
    // A hidden window comes up on top when it is shown anyway.
    if (widget->isVisible())
        widget->raise();
    return true;
}

// Qt keeps override cursors on a stack, so each switch to Wait must be matched by one restore. The
// early return for an unchanged cursor prevents a second push.
StandardCursor set_cursor(StandardCursor cursor)
{
    auto& s = state();
    StandardCursor previous = s.cursor;
    if (cursor == previous)
        return previous;
    if (previous == StandardCursor::Wait)
        QGuiApplication::restoreOverrideCursor();
    if (cursor == StandardCursor::Wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    s.cursor = cursor;
    return previous;
}

StandardCursor current_cursor()
{
    return state().cursor;
}

void message_beep()
{
    ++state().beeps;
    QApplication::beep();
}

int get_system_metrics(SystemMetric metric)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the size is taken as 1024 by 768, so callers never get an empty one.
    QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    switch (metric) {
    case SystemMetric::ScreenWidth:
        return geometry.width();
    case SystemMetric::ScreenHeight:
        return geometry.height();
    case SystemMetric::CaptionHeight:
        return QFontMetrics(dialog_font()).height() + 6;
    case SystemMetric::MenuHeight:
        return QFontMetrics(dialog_font()).height() + 6;
    }
    return 0;
}

std::uint32_t get_dialog_base_units()
{
    QFontMetrics metrics(dialog_font());
    int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives the width of one capital and one small letter together, and the rest
    // halves it with rounding: 364 pixels give 14 and then 7, 390 give 15 and then 8. The average
    // goes into the low word, the font height into the high word.
    int average = (width / 26 + 1) / 2;
    return static_cast<std::uint32_t>(make_long(static_cast<std::uint16_t>(average),
                                                static_cast<std::uint16_t>(metrics.height())));
}

// Milliseconds since the start, or 0 before it. The 32-bit value wraps after about 49 days, so
// compare times by their difference.
std::uint32_t message_time_now()
{
    auto& s = state();
    return s.clock.isValid() ? static_cast<std::uint32_t>(s.clock.elapsed()) : 0;
}

// May be called more than once: the application, clock, router, timer and classes are each made
// only when they are lacking.
void start_window_system(int& argc, char** argv)
{
    auto& s = state();
    // The display library keeps a reference to the count for its lifetime.
    static int kept_argc = 0;
    if (!QApplication::instance()) {
        kept_argc = argc;
        s.application = std::make_unique<QApplication>(kept_argc, argv);
        // Without stop_window_system the display connection stays to the
        // end: the display library's own statics are gone by then.
        std::atexit([] { static_cast<void>(state().application.release()); });
    }
    // Otherwise Qt would quit the application when its last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    install_accessibility();
    QApplication::setFont(dialog_font());
    if (!s.clock.isValid())
        s.clock.start();
    if (!s.router)
        s.router = std::make_unique<InputRouter>();
    if (!s.wake) {
        s.wake = std::make_unique<QTimer>();
        s.wake->setSingleShot(true);
    }
    // This one class serves as the sign that the built-in classes are registered.
    if (!find_class("BorDlg"))
        register_builtin_classes();
}

// The windows go first and the application last, because widgets and timers need a living
// QApplication. The classes are cleared again since the reset has just registered the built-in
// ones; the next start finds none and registers them anew.
void stop_window_system()
{
    auto& s = state();
    reset_window_system();
    s.classes.clear();
    s.wake.reset();
    s.router.reset();
    s.application.reset();
}

bool window_system_started()
{
    return QApplication::instance() != nullptr && state().router != nullptr;
}

// Destroys all windows through the normal path, so their procedures still get Destroy, then
// empties the queues, timers, hooks, menus, atoms and memory blocks. The application, router and
// clock stay, and the built-in classes are registered again at the end.
void reset_window_system()
{
    auto& s = state();
    for (WindowHandle window : top_level_windows())
        destroy_window(window);
    // Whatever is still left, such as a window made by a Destroy handler, is marked, so that
    // lookups during the clearing find nothing.
    for (auto& [value, record] : s.windows)
        record->destroyed = true;
    s.windows.clear();
    // The depth is set to 0 for a moment so that the dead widgets are deleted even during a
    // dispatch, then put back for the dispatch that is still counting.
    int depth = s.dispatch_depth;
    s.dispatch_depth = 0;
    bury_dead_widgets();
    s.dispatch_depth = depth;
    s.classes.clear();
    s.queue.clear();
    s.input_events.clear();
    s.quit_posted = false;
    s.quit_code = 0;
    s.timers.clear();
    s.key_state = {};
    s.async_down = {};
    s.focus = {};
    s.active = {};
    // Goes through set_cursor and not straight to the field, so that a waiting cursor is also
    // taken off Qt's stack.
    set_cursor(StandardCursor::Arrow);
    s.modal_hook = {};
    s.idle_hook = {};
    forget_all_menus();
    reset_global_atoms();
    reset_global_memory();
    register_builtin_classes();
}

}
