#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The DOS version the program is told it runs on: major in the low byte,
// minor in the high byte, as the DOS call returns it.
std::uint16_t dos_version();
// The BIOS equipment list's diskette count: two, so scans start at C:.
int bios_diskette_count();
// GetModuleFileName: the program file's full DOS path (OEM).
std::string module_path();
// The program file's host path.
std::string module_host_path();

}
