#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The DOS version the program is told it runs on: major in the low byte,
// minor in the high byte, as the DOS call returns it.
std::uint16_t dos_version();
// GetVersion: the Windows the layer stands for, 3.10 (major in the low byte,
// minor in the high byte).
std::uint16_t windows_version();
// GetWinFlags: protected and enhanced mode on an 80486, the newest processor
// the flags can name; every host processor is newer.
namespace windows_flag {
constexpr std::uint32_t protected_mode = 0x0001;
constexpr std::uint32_t cpu_80286 = 0x0002;
constexpr std::uint32_t cpu_80386 = 0x0004;
constexpr std::uint32_t cpu_80486 = 0x0008;
constexpr std::uint32_t standard_mode = 0x0010;
constexpr std::uint32_t enhanced_mode = 0x0020;
constexpr std::uint32_t cpu_8086 = 0x0040;
constexpr std::uint32_t cpu_80186 = 0x0080;
}
std::uint32_t windows_flags();
// GetFreeSpace: the memory the system can still give programs without
// swapping (MemAvailable), in bytes; 0 when it cannot be read.
std::uint64_t available_memory_bytes();
// The BIOS equipment list's diskette count: two, so scans start at C:.
int bios_diskette_count();
// GetModuleFileName: the program file's full DOS path (OEM).
std::string module_path();
// The program file's host path.
std::string module_host_path();

}
