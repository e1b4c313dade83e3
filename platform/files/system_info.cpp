#include "platform/files/system_info.h"

#include "platform/files/drives.h"
#include "platform/files/internal/host_to_dos.h"

#include <fstream>
#include <sstream>
#include <string>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace platform {

// The DOS that Windows 3.1 ran on when the program was written; the program shows it and asks no more of it.
std::uint16_t dos_version() { return 5; }

int bios_diskette_count() { return 2; }

std::uint16_t windows_version() { return 0x0A03; }

std::uint32_t windows_flags()
{
    return windows_flag::protected_mode | windows_flag::enhanced_mode | windows_flag::cpu_80486;
}

std::uint64_t available_memory_bytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (!line.starts_with("MemAvailable:"))
            continue;
        std::istringstream fields(line.substr(line.find(':') + 1));
        std::uint64_t kilobytes = 0;
        if (fields >> kilobytes)
            return kilobytes * 1024;
    }
    // Kernels before 3.14 have no MemAvailable; free memory is the nearest figure they give.
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

std::string module_host_path()
{
    std::string buffer(4096, '\0');
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

std::string module_path()
{
    auto host = module_host_path();
    if (auto dos = dos_path_from_host(host))
        return *dos;
    // A program path without a DOS form: shown with "?", never equal to a name the program can open.
    if (auto shown = dos_path_from_host_with_placeholders(host))
        return *shown;
    return "C:\\VORLEX20.EXE";
}

}
