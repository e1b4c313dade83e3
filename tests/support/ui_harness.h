#pragma once

// Tests use the program through this as a person would: they find windows
// by template number or caption, read what controls show, click, type and
// press keys (delivered as display input, so they travel through the
// message queue), and answer modal dialogs as they appear. Runs on the
// offscreen display. Not part of the program.

#include "platform/ui/handles.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::testing {

// Starts the window system once for the test program.
void start_window_system_for_tests();

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class UiHarness {
public:
    using Answer = std::function<void(UiHarness&, WindowHandle dialog)>;

    // Starts from no windows, no messages and no timers.
    UiHarness();
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    // The next modal dialog must be this template; the answer runs when its
    // loop starts. A dialog nobody expected, or one still open after
    // `patience_milliseconds`, is ended with -1 and noted as a failure.
    void expect_dialog(int template_number, Answer answer);
    std::vector<std::string> failures() const { return m_failures; }
    std::vector<int> dialogs_seen() const { return m_seen; }
    int patience_milliseconds = 5000;

    WindowHandle find_window_by_template(int template_number) const;
    WindowHandle find_window_by_caption(std::string_view caption) const;
    WindowHandle control(WindowHandle dialog, int id) const;

    std::string text(WindowHandle dialog, int id) const;
    int check_state(WindowHandle dialog, int id) const;
    bool is_enabled(WindowHandle dialog, int id) const;
    std::vector<std::string> list_lines(WindowHandle dialog, int id) const;
    std::vector<int> list_marked(WindowHandle dialog, int id) const;

    void click(WindowHandle dialog, int id);
    // The press and release reach the queue; nothing handles them yet.
    void queue_click(WindowHandle dialog, int id);
    void click_list_line(WindowHandle dialog, int id, int line, Modifiers modifiers = {});
    void double_click_list_line(WindowHandle dialog, int id, int line);
    // Clicks into the field, then types each character (ANSI).
    void type(WindowHandle dialog, int id, std::string_view text);
    // To the window that has the focus (or the active window).
    void press_key(int virtual_key, Modifiers modifiers = {});
    // The key's press and release reach the queue; nothing handles them yet.
    void queue_key(int virtual_key, Modifiers modifiers = {});
    void hold_key(int virtual_key);
    void release_key(int virtual_key);
    void type_characters(std::string_view text);
    // Characters given in UTF-8, as the display's keyboard sends them, also
    // those the Windows character set lacks.
    void type_utf8(std::string_view utf8);
    // Asks the window to close as the title bar's close button does.
    void close_window(WindowHandle window);

    // The menu bar of a top-level window, with the pointer. Positions count
    // separators. Keys go to the open popup, as the display sends them.
    std::vector<std::string> menu_titles(WindowHandle window) const;
    void open_menu(WindowHandle window, int title_position);
    // In the popup that is open now.
    std::vector<std::string> open_menu_items() const;
    void point_at_menu_item(int position);
    void click_menu_item(int position);
    // The press and release reach the popup; nothing that it queues is handled yet.
    void queue_menu_click(int position);
    // A click beside the open popup, which closes it.
    void click_beside_menu();
    bool menu_is_open() const;

    // Handles what waits in the queue as the innermost loop would.
    void pump();
    // Lets time pass with the messages flowing (timers included).
    void pump_for(int milliseconds);

private:
    void on_modal_loop(WindowHandle dialog);
    void on_idle();

    struct Expected {
        int template_number;
        Answer answer;
    };
    std::vector<Expected> m_expected;
    std::vector<std::string> m_failures;
    std::vector<int> m_seen;
    struct OpenDialog {
        WindowHandle dialog;
        long long opened_at;
    };
    std::vector<OpenDialog> m_open;
};

}
