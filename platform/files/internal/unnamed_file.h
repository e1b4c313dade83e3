#pragma once

#include "platform/files/dos_error.h"
#include "platform/files/internal/host_descriptor.h"

#include <string>
#include <sys/types.h>

// Files without a name (O_TMPFILE): nothing of them is left when the process
// dies, and they get a name only once they are complete.
namespace platform {

enum class Placement { NeverReplace, Replace };

// An unnamed file on the file system of `directory`, or an invalid descriptor
// with errno set; errno EOPNOTSUPP when that file system cannot make one.
HostDescriptor open_unnamed_file(int directory, int access, mode_t mode);

// True when an open of an unnamed file failed only because the file system (or a test) does not offer them.
bool unnamed_files_unsupported(int host_errno);

// A fresh name for a copy beside its target: ".vorlex-copy-" and eight hexadecimal digits.
std::string copy_name();
constexpr const char* copy_name_prefix = ".vorlex-copy-";

// Gives the open file `file` the name `name` in `directory` as well, never
// replacing: 0, or -1 with errno (EEXIST when the name is taken).
int link_descriptor(int file, int directory, const std::string& name);

// Gives the unnamed file `name` in `directory`: with NeverReplace only where
// nothing has that name (AccessDenied otherwise), with Replace over what is there.
[[nodiscard]] DosError link_unnamed_file(int file, int directory, const std::string& name, Placement placement);

}
