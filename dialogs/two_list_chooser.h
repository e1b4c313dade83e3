#pragma once

#include "platform/ui/handles.h"

#include <cstdint>
#include <string>

// The two-list chooser of the encrypt, decrypt and wipe dialogs: entries move
// between the upper list (what is offered) and the lower list (what the
// operation takes), with a count and a total of the lower list in a summary
// line. It also carries what the three dialogs share around it: the list
// font, F1 and the Help button, and the end of the dialog.
namespace dialogs {

namespace chooser_id {
constexpr int move_all_down = 219;
constexpr int move_all_up = 220;
constexpr int move_marked_down = 221;
constexpr int move_marked_up = 222;
constexpr int summary = 254;
}

// "%d Datei%c%c,     %ld KByte": "Dateien" from two entries on, the total in whole KByte.
std::string chooser_summary(int lower_count, std::int64_t lower_total);

// What a double-click on a line does: the lines of files open the file
// information dialog on the line's path; archive members are no files.
enum class LineDoubleClick { Nothing, ShowFileInformation };

class TwoListChooser {
public:
    TwoListChooser(int upper_id, int lower_id, std::uint32_t help_context, LineDoubleClick double_click)
        : m_upper_id(upper_id)
        , m_lower_id(lower_id)
        , m_help_context(help_context)
        , m_double_click(double_click)
    {
    }

    // At the dialog's initialisation: only "all down" enabled, both lists in
    // the list font, the chooser state cleared, F1 polled.
    void start(platform::ui::WindowHandle dialog);
    void reset();
    // Clears the chooser state, stops polling F1 and ends the dialog with `result`.
    void end(int result);

    // The commands of the four move buttons, of the Help button and the
    // lists' notifications; false for a command that is none of them.
    bool on_command(int command, int notification);
    // Every tick of the help key timer; false for another timer.
    bool on_timer(unsigned timer);

    int lower_count() const { return m_lower_count; }
    std::int64_t lower_total() const { return m_lower_total; }
    platform::ui::WindowHandle upper_list() const { return list(m_upper_id); }
    platform::ui::WindowHandle lower_list() const { return list(m_lower_id); }

private:
    void move_all_down();
    void move_all_up();
    void move_marked_down();
    void move_marked_up();
    void show_file_information(int list_id);
    void write_summary();
    void enable(int button, bool enabled);
    platform::ui::WindowHandle list(int id) const;

    int m_upper_id;
    int m_lower_id;
    std::uint32_t m_help_context;
    LineDoubleClick m_double_click;
    platform::ui::WindowHandle m_dialog;
    int m_lower_count = 0;
    std::int64_t m_lower_total = 0;
};

}
