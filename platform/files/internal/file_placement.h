#pragma once

#include "platform/files/dos_error.h"
#include "platform/files/file.h"
#include "platform/files/placing_flush.h"

#include <functional>
#include <optional>
#include <string>

// The last step of putting a complete temporary file in place, shared by
// HeldDirectory::place_file and put_temp_file_in_place.
namespace platform {

// Writes out the buffer of `file` and, with PlacingFlush::Always, flushes it
// to the disk: WriteFault when data accepted earlier never reached the file.
[[nodiscard]] DosError write_out_for_placing(File& file, PlacingFlush flush);

// Gives the complete temporary file `file` (without a name, or named at its
// host path) the name `name` in the open directory `directory`, after
// write_out_for_placing. A free name is taken without any flush under
// WhenReplacing; whatever stands there (a directory excepted: AccessDenied)
// is replaced only by data on the disk, and the directory is flushed after.
// The file takes `permissions`, else those of a regular file it replaces,
// else 0666 less the umask. On another file system it is copied to
// `copy_target` (a host path of the same place).
[[nodiscard]] DosError name_complete_file(File& file, int directory, const std::string& name,
                                          const std::string& copy_target, PlacingFlush flush,
                                          std::optional<unsigned> permissions,
                                          const std::function<bool()>& cancelled);

}
