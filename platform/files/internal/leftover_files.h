#pragma once

#include <string_view>

// A named temporary file is locked (flock) by the process that made it for as
// long as that process holds it open, so that a file nobody holds is the
// leftover of a process that died: the next one to make a file there removes it.
namespace platform {

// Locks a file just made: false when it is no longer ours (a cleaner took it
// for a leftover between its creation and this lock); then make another.
bool mark_as_live(int descriptor);

// Removes the regular files of the directory whose names begin with `prefix`
// and end with `suffix` and that no process holds. Links are left alone.
void remove_dead_leftovers(int directory, std::string_view prefix, std::string_view suffix);

}
