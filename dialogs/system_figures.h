#pragma once

#include <cstdint>
#include <string_view>

// Where the about dialog takes its report on the system from: the layer on
// the desktop, a fixed set of figures in tests.
namespace dialogs {

// Free and total size of a module's local heap (GetHeapSpaces).
struct HeapSpace {
    std::uint32_t free = 0;
    std::uint32_t total = 0;
};

class SystemFigures {
public:
    virtual ~SystemFigures() = default;
    // Major version in the low byte, minor in the high byte.
    virtual std::uint16_t windows_version() = 0;
    // platform::windows_flag bits.
    virtual std::uint32_t windows_flags() = 0;
    // Major version in the low byte, minor in the high byte.
    virtual std::uint16_t dos_version() = 0;
    virtual std::uint64_t free_memory_bytes() = 0;
    // "USER" or "GDI".
    virtual HeapSpace heap_space(std::string_view module) = 0;
};

// Not owned; nullptr gives the layer's own figures again.
void set_system_figures(SystemFigures* figures);
SystemFigures& system_figures();

}
