#pragma once

#include "dialogs/system_figures.h"

// The system as the layer presents it: Windows 3.10 in enhanced mode on an
// 80486, the layer's DOS version, the memory the host can still give, and the
// free share of the layer's window table (USER) and drawing-object table (GDI).
namespace dialogs {

class LayerSystemFigures : public SystemFigures {
public:
    std::uint16_t windows_version() override;
    std::uint32_t windows_flags() override;
    std::uint16_t dos_version() override;
    std::uint64_t free_memory_bytes() override;
    HeapSpace heap_space(std::string_view module) override;
};

}
