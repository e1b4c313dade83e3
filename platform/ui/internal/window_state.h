#pragma once

// Inside platform/ui only: the process-wide state of the window system,
// shared by the files that implement window_system.h.

#include "platform/ui/accessibility.h"
#include "platform/ui/internal/window_internals.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class QApplication;

namespace platform::ui {

struct InputEvent {
    QPointer<QObject> target;
    std::shared_ptr<QEvent> event;
};

struct TimerEntry {
    WindowHandle window;
    unsigned id = 0;
    std::chrono::milliseconds interval{0};
    std::chrono::steady_clock::time_point due;
};

struct ClassEntry {
    WindowClass window_class;
    WidgetFactory factory;     // empty: a window painted through Paint messages
    bool builtin = false;
    ClassAccessibility accessibility;
};

class InputRouter;

struct WindowSystemState {
    std::unique_ptr<QApplication> application;
    std::map<std::uint16_t, std::unique_ptr<WindowRecord>> windows;
    std::uint16_t last_handle = 0;
    std::uint64_t last_serial = 0;
    std::map<std::string, ClassEntry> classes;     // key: name in lower case

    std::deque<Message> queue;
    std::map<std::uint32_t, InputEvent> input_events;
    std::uint32_t last_input = 0;
    bool quit_posted = false;
    int quit_code = 0;
    std::vector<TimerEntry> timers;

    std::array<std::uint8_t, 256> key_state{};     // 0x80 down, 0x01 toggled
    std::array<bool, 256> async_down{};
    WindowHandle focus;
    WindowHandle active;
    StandardCursor cursor = StandardCursor::Arrow;
    QElapsedTimer clock;
    std::unique_ptr<QTimer> wake;
    std::unique_ptr<InputRouter> router;
    std::vector<QPointer<QWidget>> graveyard;
    int dispatch_depth = 0;
    QEvent* handing_back = nullptr;
    const Message* dispatching = nullptr;
    ModalHook modal_hook;
    IdleHook idle_hook;
    std::uint64_t beeps = 0;                        // tests ask whether a refusal was heard
};

WindowSystemState& state();
// Deletes the widgets of destroyed windows once no dispatch is running.
void bury_dead_widgets();
// Drops the queued messages and timers of a window that is gone.
void forget_window_messages(WindowHandle window);
void register_builtin_classes();
void close_all_paint_targets_of(WindowHandle window);
// The class entry of a window's class, or nullptr.
const ClassEntry* class_entry_of(const WindowRecord& record);

}
