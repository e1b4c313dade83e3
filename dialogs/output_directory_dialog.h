#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <cstdint>
#include <string>

// The output directory dialog (template 12): the user walks to the directory
// that receives the output while the dialog shows its drive's free space
// beside the selection's size. On opening it also chooses the drives for the
// engines' temporary files. Result 0: the output fits and the drive takes new
// files (output_name is set, the directory is current); 1: OK, but it does
// not fit; 2: Cancel (the directory of the opening is current again).
namespace dialogs {

bool OUTPUTDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                   platform::ui::LongParam long_parameter);

// Runs the dialog modally, parented to `parent`; its result (0, 1 or 2).
int run_output_directory_dialog(platform::ui::WindowHandle parent);

// The dialog's values, kept after it closes.
struct OutputDirectoryValues {
    std::uint64_t selection_kilobytes = 0;
    std::uint64_t free_kilobytes = 0;
    int current_drive = 0;              // 1 = A
    bool does_not_fit = false;
    std::string output_directory;       // OEM, the current directory as last read
    // The current directory when the dialog opened; the password dialog's Cancel returns to it too.
    std::string saved_directory;
};

OutputDirectoryValues& output_directory_values();

}
