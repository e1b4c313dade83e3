#pragma once

#include "installer/copy_events.h"

#include <string_view>

// One entry of the setup script's "Install" section.
namespace installer {

// Copies `source` (a file specification such as "1:VORLEX.EXE", or "#" and
// the name of a list section) into the directory that `destination` names
// ("0:" is the target directory), creating that directory one level deep
// when it is missing. Files are copied disk by disk: disk 1 (with every
// entry that names no disk), 2 to 9, then A to Z; within a disk in list
// order. Returns a code of copy_result or a DOS error code.
int copy_step(std::string_view source, std::string_view destination, CopyEventHandler& handler);

}
