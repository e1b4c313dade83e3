#pragma once

#include "platform/ui/handles.h"

#include <cstddef>

// Between the selection list and the lines of an operation dialog's list box.
namespace dialogs {

// How a file line names its file: relative to start_directory, or by its full path.
enum class ShownPath { Relative, Full };

// Adds one line "%-46s %8ld    \t%s" per entry of the selection list, in list
// order: the name as shown (Windows character set, shortened to 46), the
// size, and the full path. Entries without a name are left out. Returns the
// number of lines added, 0 when no selection list exists.
std::size_t list_from_selection(platform::ui::WindowHandle list, ShownPath shown);

// Where each entry's size comes from: the file's directory entry now, or the line's size column.
enum class SizeSource { Query, Line };

// Replaces the selection list by one entry per line of the box, filled in
// line order with the line's full path and size; a line that is empty, or
// whose file cannot be found (Query), fills nothing, so an empty entry stays
// at the end. Returns the number of lines; 0 leaves the list unchanged, and
// so does a failure (after message list_allocation_failed).
std::size_t selection_from_list(platform::ui::WindowHandle list, SizeSource size_source);

}
