#pragma once

#include <cstdint>

// The free space of the target directory's drive, as the installer measures it.
namespace installer {

// Free bytes of the drive named by the first character of `target_directory`
// (a or A is drive A), in 64 bits, so that a drive with 2 GB or more free never
// wraps round to a small or negative figure: -1 when the drive cannot be asked
// (no drive letter, a drive that does not exist).
std::int64_t target_drive_free_bytes();

// Is the space that "Platz.min" asks for (0 when it is missing) free on the
// target directory's drive?
bool space_is_sufficient();

}
