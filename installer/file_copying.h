#pragma once

#include <string>
#include <string_view>

// The copy of one source specification into a directory.
namespace installer {

// Copies every file that matches `source_path` (Windows text; its name may
// be a DOS pattern) into `destination_directory`, keeping each file's date
// and time; X.SYS is read from X.SY$ when that exists. The first failure
// stops the rest. Each file is written under no name and takes its own name
// only when complete, so a failed copy leaves the target as it was.
// A source file that cannot be opened or dated, or a destination that cannot
// be created, is access denied (5); a failed read is 30; a file that does not
// fit is 29; a path longer than path_limit is path_too_long.
// Returns a code of copy_result or the DOS code of the failure; when the
// failure lies at one file, `failed_file` gets its path (Windows text): the
// source file or the destination file, whichever failed.
int copy_spec(std::string_view source_path, std::string_view destination_directory,
              std::string* failed_file = nullptr);

}
