#pragma once

// Inside platform/ui only: the records behind window handles and the hooks
// through which the control and dialog code reach the message system.

#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_system.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

class WindowRecord;

// What a built-in control keeps beyond the common record.
class ControlState {
public:
    virtual ~ControlState() = default;
};

// Makes the Qt widget of a window; parent is the parent's widget or nullptr.
using WidgetFactory = std::function<QWidget*(WindowRecord& record, QWidget* parent)>;

class WindowRecord {
public:
    WindowHandle handle;
    std::uint64_t serial = 0;       // creation order
    std::string class_name;
    WindowProcedure procedure;
    std::uint32_t style = 0;
    int id = 0;
    WindowHandle parent;            // a child's parent, a popup's owner
    bool is_child = false;
    std::string text;
    std::string label;              // ANSI; names a field, list box or button for assistive technology
    bool enabled = true;
    bool visible = false;
    bool destroyed = false;
    // Stands for a window of another program that this desktop does not show.
    bool never_shown = false;
    QPointer<QWidget> widget;
    // A top-level window with a menu bar: the desktop window that holds the
    // bar and, below it, the widget above (the client area).
    QPointer<QWidget> frame;
    MenuHandle menu;                // owned: destroyed with the window
    FontHandle font;
    BackgroundBrush background = BackgroundBrush::White;
    StandardCursor cursor = StandardCursor::Arrow;

    // Windows painted through Paint messages draw onto this surface.
    bool uses_surface = false;
    QImage surface;
    QRegion update_region;
    bool erase_pending = false;

    // Dialogs.
    DialogProcedure dialog_procedure;
    bool dialog_ended = false;
    MessageResult dialog_result = 0;
    int template_number = 0;
    int default_id = id_ok;
    Size base_units;                // average character width and height of the dialog font
    WindowHandle last_focus;

    std::unique_ptr<ControlState> control;
};

WindowRecord* find_window_record(WindowHandle window);
WindowRecord* record_of_widget(const QObject* object);
// The window's widget, or nullptr.
QWidget* widget_of(WindowHandle window);
std::vector<WindowHandle> child_windows(WindowHandle parent);
// In the order they were made.
std::vector<WindowHandle> top_level_windows();
// show_window leaves the window hidden from now on (never_shown).
void keep_window_hidden(WindowHandle window);
// Windows that exist now, children included.
std::size_t window_count();

// The widget that stands for a top-level window on the desktop (its frame
// when it has a menu bar, otherwise its widget); nullptr when there is none.
QWidget* desktop_widget(const WindowRecord& record);

// A built-in class with the widget it needs.
void register_builtin_class(WindowClass window_class, WidgetFactory factory);

// Routes the widget's input (keys, buttons, close) into the queue as messages
// for the window; also used for the inner widgets of a control.
void route_input(QObject* object, WindowHandle window);
// Hands the input event behind the message now being dispatched to the
// window back to the widget it was meant for (the control's own handling).
// False when that message did not come from the display.
bool hand_back_input(WindowHandle window, MessageId id);
// The Qt event behind the message now being dispatched to the window, or nullptr.
QEvent* current_input_event(WindowHandle window, MessageId id);
QEvent* input_event_of(const Message& message);

// True when the window and every parent up to its top-level window are
// enabled (input_router.cpp).
bool input_allowed(WindowHandle window);

// Sends the window's parent a command from the control.
void notify_parent(WindowHandle control, int notification_code);

// Repaints the whole window: with a surface through Paint, otherwise the widget.
void repaint_surface_now(WindowRecord& record);

// Called when a modal loop starts and whenever a loop has nothing to do.
using ModalHook = std::function<void(WindowHandle dialog)>;
void set_modal_loop_hook(ModalHook hook);
void run_modal_loop_hook(WindowHandle dialog);
using IdleHook = std::function<void()>;
void set_idle_hook(IdleHook hook);

QString to_qt(std::string_view ansi);
std::string from_qt(const QString& text);

}
