#pragma once

#include <string>
#include <string_view>

// How the installer answers the events of a copy step: through its dialogs,
// the progress dialog and its message pump. The copy step's event handler
// calls these.
namespace installer {

// Before a file (stage 0): line 2 of the progress dialog names the entry's
// field 2, when it has one; after it (stage 100): the bar advances by 1.
// Then every pending message is handled. 0 when the user ended the
// installation meanwhile, else 1.
int answer_copy_progress(int stage, std::string_view entry);
// 0 (leave it out) when the name part of the entry's field 1 begins with "*", else 1.
int answer_copy_filter(std::string_view entry);
// The insert-disk prompt: 2 try again with `path`, 1 not given.
int answer_need_disk(char disk, std::string& path);
// The copy-error dialog: 0 abort, 1 ignore, 2 retry.
int answer_copy_error(int code, std::string_view path);

}
