#pragma once

#include "platform/files/drives.h"

#include <cstdint>
#include <optional>

// Which drives may hold the engines' temporary files, and how much room they have.
namespace engine {

// 1 when the drive (0 = A) may receive files: fixed drives always; removable
// drives, and remote ones when allowed, only when a probe file can be created
// (and is deleted again) in the drive's current directory: "~~toto", or the
// next free name when a file of that name exists, which is never touched.
int drive_usable(int drive, platform::DriveType type, bool network_allowed);
// Free bytes of the drive (1 = A), or nullopt when the query fails.
std::optional<std::uint64_t> drive_free_bytes(int drive);

// Sets temp_drive, spare_drive and their free bytes: the usable drive with the
// most room wins; the scan stops early at more than three times the
// selection's size. The current drive is the same afterwards.
void choose_temp_drives(std::uint64_t selection_total, bool network_allowed);

}
