#pragma once

#include <cstdint>

// The free space of the target directory's drive, as the installer measures it.
namespace installer {

// Free bytes of the drive named by the first character of `target_directory`
// (a or A is drive A), as a signed 32-bit value: -1 when the drive cannot be
// asked (no drive letter, a drive that does not exist). More than 2 GB free
// counts as the largest value, so that a big drive never looks full.
std::int32_t target_drive_free_bytes();

// Is the space that "Platz.min" asks for (0 when it is missing) free on the
// target directory's drive?
bool space_is_sufficient();

}
