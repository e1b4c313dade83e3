#pragma once

#include "platform/files/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's DOS view of the host: drive letters mapped to host
// directories, a current drive, and a current directory per drive.
namespace platform {

// The numbers of GetDriveType.
enum class DriveType : std::uint8_t { None = 0, Removable = 2, Fixed = 3, Remote = 4 };

struct DriveDefinition {
    char letter = 'C';        // 'A' to 'Z'
    std::string host_root;    // UTF-8, absolute
    DriveType type = DriveType::Fixed;
};

// Loads the drive table: C: = "/" and H: = the home directory (both fixed),
// removable and network mounts from the mount table on the next free letters,
// then the [Drives] section of the platform settings file "platform.ini" in
// the Windows directory (key = letter, value = host directory, optionally
// followed by ",removable", ",fixed" or ",remote"; an empty value removes the
// drive). Every drive's current directory becomes its root; the current drive
// becomes the one holding the host's working directory (its current
// directory too), else C:.
void load_drive_table();
// Tests: exactly these drives; current drive = the first one, each at its root.
void set_drive_table(std::vector<DriveDefinition> drives);
std::vector<DriveDefinition> drive_table();

// Drive numbers count from 0 = A.
DriveType drive_type(int drive);
int current_drive();
// Fails with InvalidDrive for a drive that is not in the table.
DosError set_current_drive(int drive);
// Number of logical drives, as the DOS select-disk call reports it (26).
int logical_drive_count();

// The full DOS path of a drive's current directory, e.g. "H:\DOCS" or "C:\".
Result<std::string> current_directory(int drive);
// chdir: the path may name a drive ("D:\X", "D:X"); the current drive stays.
DosError change_current_directory(std::string_view dos_path);

// The full DOS path of a relative one (_fullpath): drive added, "." and ".."
// folded, "/" inside a component kept as an ordinary character. No disk
// access. Fails with InvalidDrive, PathNotFound (".." above the root, or
// longer than max_dos_path) .
Result<std::string> full_dos_path(std::string_view dos_path);
constexpr std::size_t max_dos_path = 259;

// DOS path (OEM) to host path (UTF-8). Each component is looked up exactly
// first, then ignoring case (not while the thread's names are exact,
// name_lookup.h); a component that matches several names ignoring
// case and none exactly is ambiguous and fails (PathNotFound, or FileNotFound
// for the last one). With `last_may_be_missing` a missing last component is
// returned as typed (for creating it). A component with "?" or "*", or
// without a UTF-8 form, fails.
Result<std::string> host_path(std::string_view dos_path, bool last_may_be_missing = false);

// Host path to DOS path, through the drive whose root holds it most closely.
// nullopt when no drive holds it or a component has no OEM form.
std::optional<std::string> dos_path_from_host(std::string_view host_path);

// Free bytes on the file system of the drive's current directory.
Result<std::uint64_t> drive_free_bytes(int drive);

}
