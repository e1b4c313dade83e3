#pragma once

#include "platform/files/file.h"
#include "platform/files/placing_flush.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// GetTempFileName with a forced drive, made safe: the file is created
// exclusively (never through a symbolic link, owner-only permissions) in a
// private directory (mode 0700) on the file system of the drive's current
// directory, named prefix + four hexadecimal digits + ".TMP". The returned
// handle is open for reading and writing; its dos_path() begins with the
// drive letter. With the read-only attribute the file is read-only on disk.
// The file is locked (flock) while its handle is open, so that the next file
// made in that directory can tell it from the leftover of a process that
// died, which it removes.
Result<File> create_temp_file(char drive_letter, std::string_view prefix, std::uint8_t attributes = 0);

// A temporary file as above, but without a name where the file system offers
// that (O_TMPFILE): nothing of it outlives the process, and it is reached only
// through this handle (its dos_path() is empty). Elsewhere a named file from
// create_temp_file. The private directory is removed again when it is empty.
Result<File> create_unnamed_temp_file(char drive_letter, std::string_view prefix, std::uint8_t attributes = 0);

// Closes a temporary file and deletes it (a named one only while its name
// still leads to it), then removes its private directory if that is empty.
// False when a named file could not be deleted.
bool discard_temp_file(File& file);

// What create_unnamed_temp_file_beside found under the target's name.
struct TargetFound {
    bool exists = false;
    // The target's full DOS path, spelled as the disk spells the names it has
    // (a missing last name as given): found again exactly (ExactNames), it
    // names the same place without another search that ignores case.
    std::string dos_path;
};

// A temporary file without a name in the directory that is to hold
// `target_dos_path` (which must exist), so that put_temp_file_in_place gives
// it that name on the same file system without a copy and without a private
// directory. Where that file system cannot make such a file, one from
// create_unnamed_temp_file on the target's drive. As creating the target
// would be, refused (AccessDenied) when the target is a directory or a
// read-only file. `found` is told what stands under the target's name.
Result<File> create_unnamed_temp_file_beside(std::string_view target_dos_path, std::string_view prefix,
                                             TargetFound* found = nullptr);

// Puts the complete content of a temporary file in place of the target, so
// that the target always holds either its old or its complete new content:
// the buffer is written out, and flushed to the disk as `flush` says, then
// the file is given the target's name (linked or renamed over it) on the same
// file system, or copied beside the target (the copy always flushed) and then
// given its name. Whatever the target replaces is replaced only by data on
// the disk, and the directory is flushed after. The new content takes the
// target's permissions, or those of a file the user creates (0666 less the
// umask), unless `permissions` names the bits it is to have.
// `cancelled` is asked before each block of a copy; when it answers true the
// copy is removed and the target is unchanged (the result is then a failure).
// The handle stays open: discard_temp_file removes what is left. A data
// failure that only shows now (a write or a flush) is WriteFault.
[[nodiscard]] DosError put_temp_file_in_place(File& file, std::string_view target_dos_path,
                                              const std::function<bool()>& cancelled = {},
                                              std::optional<unsigned> permissions = std::nullopt,
                                              PlacingFlush flush = PlacingFlush::Always);

}
