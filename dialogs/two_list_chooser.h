#pragma once

#include "platform/ui/handles.h"

#include <cstdint>
#include <string>

// The two-list chooser of the encrypt, decrypt and wipe dialogs: entries move
// between the upper list (what is offered) and the lower list (what the
// operation takes), with a count and a total of the lower list in a summary
// line.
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

class TwoListChooser {
public:
    TwoListChooser(int upper_id, int lower_id) : m_upper_id(upper_id), m_lower_id(lower_id) {}

    // Only "all down" starts enabled; the chooser state is cleared.
    void start(platform::ui::WindowHandle dialog);
    void reset();

    // The commands of the four move buttons and the lists' notifications;
    // false for a command that is none of them.
    bool on_command(int command, int notification);

    int lower_count() const { return m_lower_count; }
    std::int64_t lower_total() const { return m_lower_total; }

private:
    void move_all_down();
    void move_all_up();
    void move_marked_down();
    void move_marked_up();
    void write_summary();
    void enable(int button, bool enabled);
    platform::ui::WindowHandle list(int id) const;

    int m_upper_id;
    int m_lower_id;
    platform::ui::WindowHandle m_dialog;
    int m_lower_count = 0;
    std::int64_t m_lower_total = 0;
};

}
