#pragma once

#include <string>
#include <string_view>

// The copy-error dialog: what went wrong, for which file; abort, retry or ignore.
namespace installer {

namespace copy_error_answer {
constexpr int abort = 0;
constexpr int ignore = 1;
constexpr int retry = 2;
}

// The text of a DOS error code, a line feed, for a write error (29) on a
// nearly full target drive the advice to make room, and the path.
std::string compose_copy_error(int code, std::string_view path);

// Runs the dialog; the answer (0 also when the dialog could not be shown).
int report_copy_error(int code, std::string_view path);

}
