#pragma once

#include "platform/text_and_time/dos_date_time.h"

#include <cstdint>
#include <string_view>
#include <sys/stat.h>

// What the DOS view shows of a host directory entry.
namespace platform {

// Directory, read-only (no owner write bit), hidden (name begins with ".",
// "." and ".." excepted), archive for everything that is not a directory;
// a symbolic link is a file with the archive bit and never read-only.
std::uint8_t dos_attributes_of(const struct stat& status, std::string_view host_name);

bool is_read_only(const struct stat& status);

// The permissions of a file the user creates are 0666 less this.
mode_t process_umask();

// The DOS date and time of a host time stamp; outside 1980 to 2107 the nearest end.
DosDateTime dos_date_time_of(std::int64_t unix_seconds);

}
