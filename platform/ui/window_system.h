#pragma once

// The window system: window classes and procedures, one message queue fed by
// the display's input, nested modal loops, timers, focus, painting.
//
// Stable (other code may build on these now): handles.h, message.h,
// window_system.h, dialogs.h, controls.h, list_box.h, directory_list.h,
// bitmaps.h, and inside platform/ui paint_target.h, font_registry.h and
// bitmap_images.h. The template text form (dialog_template.h) and the test
// harness may still grow.
// Painting: a Paint handler calls begin_paint/end_paint (or get_dc/release_dc
// outside Paint); the device context (device_context.h) wraps the
// PaintContext and reaches the QPainter through paint_target.h. Every window
// of a registered class draws onto a surface of its own, so drawing outside
// Paint is kept and shown.

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

using WindowProcedure = std::function<MessageResult(WindowHandle, MessageId, WordParam, LongParam)>;

// Window styles (the old platform's bits; a control's kind-specific styles
// are in controls.h).
namespace style {
constexpr std::uint32_t overlapped = 0x00000000;
constexpr std::uint32_t popup = 0x80000000;
constexpr std::uint32_t child = 0x40000000;
constexpr std::uint32_t minimize_box = 0x00020000;
constexpr std::uint32_t visible = 0x10000000;
constexpr std::uint32_t disabled = 0x08000000;
constexpr std::uint32_t caption = 0x00C00000;
constexpr std::uint32_t border = 0x00800000;
constexpr std::uint32_t dialog_frame = 0x00400000;
constexpr std::uint32_t vertical_scroll = 0x00200000;
constexpr std::uint32_t horizontal_scroll = 0x00100000;
constexpr std::uint32_t system_menu = 0x00080000;
constexpr std::uint32_t group = 0x00020000;
constexpr std::uint32_t tab_stop = 0x00010000;
constexpr std::uint32_t modal_frame = 0x00000080;   // dialog style
}

enum class StandardCursor { Arrow, Wait };
enum class BackgroundBrush { White, Grey, Face };

struct WindowClass {
    std::string name;
    WindowProcedure procedure;
    StandardCursor cursor = StandardCursor::Arrow;
    BackgroundBrush background = BackgroundBrush::White;
};

// Fails (false) for an empty name, no procedure or a name already registered.
bool register_class(WindowClass window_class);
bool is_class_registered(std::string_view name);

struct CreateParameters {
    std::string class_name;
    std::string text;            // ANSI
    std::uint32_t style = 0;
    Rect rectangle;              // pixels; relative to the parent's client area for a child
    WindowHandle parent;         // the owner for a popup or overlapped window
    int id = 0;                  // a child's control id
    LongParam create_parameter = 0;
};

// Sends Create (long parameter = create_parameter) before it returns; a
// procedure that answers -1 refuses the window (empty handle).
WindowHandle create_window(const CreateParameters& parameters);
// Destroys the window, its children and the popups it owns; each gets Destroy.
bool destroy_window(WindowHandle window);
bool is_window(WindowHandle window);
std::string class_name(WindowHandle window);
std::uint32_t window_style(WindowHandle window);
WindowHandle get_parent(WindowHandle window);
// Every descendant of the window, each child followed by its own descendants,
// children in the order they were made (EnumChildWindows).
std::vector<WindowHandle> enum_child_windows(WindowHandle parent);
// The top-level window that holds the window (itself for a top-level one).
WindowHandle top_level_window(WindowHandle window);

// Sent or posted to this handle, a message goes to every top-level window
// there is when it starts (hidden and disabled ones too), in the order they
// were made; a window destroyed on the way is left out. Sending returns 0.
constexpr WindowHandle broadcast_window{0xFFFF};

MessageResult send_message(WindowHandle window, MessageId id, WordParam word = 0, LongParam long_parameter = 0);
bool post_message(WindowHandle window, MessageId id, WordParam word = 0, LongParam long_parameter = 0);
void post_quit_message(int exit_code);
// What a procedure hands on for the messages it does not handle.
MessageResult default_window_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);
// Calls the procedure the window's class registered (for subclassing).
MessageResult call_class_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter);

// Message range filter: both Null means every message; `window` empty means
// every window of the program.
struct MessageFilter {
    WindowHandle window;
    MessageId first = MessageId::Null;
    MessageId last = MessageId::Null;
};

// Waits for the next message; false when it is Quit.
bool get_message(Message& message, MessageFilter filter = {});
enum class GetResult { Message, Quit, TimedOut };
// As get_message, but gives up when the deadline has passed and no message
// of the filter came (TimedOut, the message untouched).
GetResult get_message_until(Message& message, MessageFilter filter, std::chrono::steady_clock::time_point deadline);
enum class Peek { Keep, Remove };
// True when a message was waiting; never waits.
bool peek_message(Message& message, MessageFilter filter = {}, Peek peek = Peek::Remove);
// Queues Char / SystemChar for a key message that has a character; true if it did.
bool translate_message(const Message& message);
MessageResult dispatch_message(const Message& message);
// The old platform's in-send test; no other program ever sends to this one.
bool in_send_message();
// True when nothing waits in the queue and no window needs painting.
bool queue_is_empty();

// Window texts are ANSI.
bool set_window_text(WindowHandle window, std::string_view text);
std::string get_window_text(WindowHandle window);
int get_window_text_length(WindowHandle window);

enum class Show { Hide = 0, Normal = 1, Minimized = 2, Maximized = 3, NoActivate = 4, Show = 5, Restore = 9 };
bool show_window(WindowHandle window, Show command);
bool is_window_visible(WindowHandle window);
// Returns whether the window was disabled before.
bool enable_window(WindowHandle window, bool enable);
// The window's own state; a disabled owner does not change its children's answer.
bool is_window_enabled(WindowHandle window);

// Painting. An invalid region is painted by a Paint message when the queue
// has nothing else; update_window sends it at once.
void invalidate_rect(WindowHandle window, std::optional<Rect> rectangle = std::nullopt, bool erase = true);
void validate_rect(WindowHandle window, std::optional<Rect> rectangle = std::nullopt);
void update_window(WindowHandle window);
struct PaintStruct {
    PaintContext context;
    Rect paint;          // the area to paint, client coordinates
    bool erase = false;
};
PaintContext begin_paint(WindowHandle window, PaintStruct& paint);
void end_paint(WindowHandle window, const PaintStruct& paint);
// Drawing outside Paint: shown on the window when released.
PaintContext get_dc(WindowHandle window);
void release_dc(WindowHandle window, PaintContext context);

Rect get_client_rect(WindowHandle window);
// Screen coordinates.
Rect get_window_rect(WindowHandle window);
bool move_window(WindowHandle window, Rect rectangle, bool repaint = true);
Point client_to_screen(WindowHandle window, Point point);

WindowHandle set_focus(WindowHandle window);
WindowHandle get_focus();
WindowHandle get_active_window();
WindowHandle set_active_window(WindowHandle window);
bool bring_window_to_top(WindowHandle window);

// Timers: Timer messages with the id, at most one waiting per timer. Returns
// the id, or 0 when the timer cannot be made.
unsigned set_timer(WindowHandle window, unsigned id, unsigned milliseconds);
bool kill_timer(WindowHandle window, unsigned id);

// High bit (negative result) while the key is down, as of the messages taken
// from the queue; low bit toggles.
std::int16_t get_key_state(int virtual_key);
// The key's state now, whatever the queue holds.
std::int16_t get_async_key_state(int virtual_key);

// Returns the previous cursor.
StandardCursor set_cursor(StandardCursor cursor);
StandardCursor current_cursor();
void message_beep();

enum class SystemMetric { ScreenWidth = 0, ScreenHeight = 1, CaptionHeight = 4, MenuHeight = 15 };
int get_system_metrics(SystemMetric metric);
// Low word: average character width of the dialog font; high word: its height.
std::uint32_t get_dialog_base_units();

// Milliseconds since the window system started.
std::uint32_t message_time_now();

// Once per process, before any window: makes the display connection (or
// uses the one that exists). Fonts: DejaVu Sans for dialogs, DejaVu Sans
// Mono for the fixed-pitch list font.
void start_window_system(int& argc, char** argv);
bool window_system_started();
// At the end of the program: every window goes, then the display connection.
void stop_window_system();
// Tests: destroys every window, class, timer, message, global atom and global memory block.
void reset_window_system();

}
