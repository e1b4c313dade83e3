/*
 * Answers each system figure by forwarding to the platform layer; the heap query alone makes a
 * choice, between two tables.
 */
#include "dialogs/layer_system_figures.h"

#include "platform/files/system_info.h"
#include "platform/ui/resource_tables.h"

namespace dialogs {

std::uint16_t LayerSystemFigures::windows_version()
{
    return platform::windows_version();
}

std::uint32_t LayerSystemFigures::windows_flags()
{
    return platform::windows_flags();
}

std::uint16_t LayerSystemFigures::dos_version()
{
    return platform::dos_version();
}

std::uint64_t LayerSystemFigures::free_memory_bytes()
{
    return platform::available_memory_bytes();
}

HeapSpace LayerSystemFigures::heap_space(std::string_view module)
{
    // The match is exact and case-sensitive: any name other than "GDI", not just "USER", gets the
    // window table's figures.
    platform::ui::TableSpace space = module == "GDI" ? platform::ui::drawing_object_table_space()
                                                     : platform::ui::window_table_space();
    return HeapSpace{space.free, space.total};
}

}
