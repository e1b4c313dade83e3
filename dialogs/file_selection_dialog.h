#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <cstdint>
#include <string>
#include <string_view>

// The file selection dialog (template 9): the user fixes a start directory,
// browses below it, and gathers files from it, by hand or from a whole tree,
// into the list of chosen files; OK makes that list the selection list and
// sets selection_mode, selection_total and start_directory.
namespace dialogs {

// "%-41s %8lld    \t%s": the path relative to the start directory (Windows
// character set, shortened for display), the size, and the full DOS path.
std::string chosen_file_line(std::string_view full_path, std::string_view start_directory, std::uint64_t size);

bool ARCHIVDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                   platform::ui::LongParam long_parameter);

// `file_mask` is the pattern the main dialog's lists share: shown at the
// start, replaced by what the user applies, "*.*" again after OK. 0 for OK,
// 1 for Cancel.
int run_file_selection_dialog(platform::ui::WindowHandle parent, std::string& file_mask);

}
