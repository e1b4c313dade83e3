#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <cstdint>

// The progress dialog, open while files are copied and the Program Manager
// group is made: four lines of text and the progress bar. It is opened and
// closed in nesting levels; only the last close destroys it. Every
// operation does nothing and reports false while it is closed.
namespace installer {

// Template 0 means the progress dialog's own (400). Returns the dialog; each
// call resets the bar to range 100, position 0.
platform::ui::WindowHandle open_progress(platform::ui::WindowHandle parent, int template_number = 0);
void close_progress();
platform::ui::WindowHandle progress_window();
int progress_nesting();

// Formats like wvsprintf into a buffer of 200 bytes (longer text is cut) and
// sets the control's text.
bool set_progress_line(int control_id, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool set_progress_range(std::uint16_t range);
bool set_progress_position(std::uint16_t position);
bool advance_progress(std::uint16_t steps);

bool PRODLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                platform::ui::LongParam long_parameter);

// Tests: forgets the dialog and its nesting without touching windows.
void reset_progress_dialog();

}
