#pragma once

#include "platform/ui/handles.h"

#include <cstddef>

// From the lines of an operation dialog's list box to the selection list.
namespace dialogs {

// Where each entry's size comes from: the file's directory entry now, or the line's size column.
enum class SizeSource { Query, Line };

// Replaces the selection list by one entry per line of the box, filled in
// line order with the line's full path and size; a line that is empty, or
// whose file cannot be found (Query), fills nothing, so an empty entry stays
// at the end. Returns the number of lines; 0 leaves the list unchanged, and
// so does a failure (after message list_allocation_failed).
std::size_t selection_from_list(platform::ui::WindowHandle list, SizeSource size_source);

}
