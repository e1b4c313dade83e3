#pragma once

#include <cstdint>

// How full the layer's own tables are: the window table stands for the old
// platform's USER heap, the table of drawing objects (fonts and open drawing
// contexts) for its GDI heap. Each is measured against the 65535 entries that
// a 16-bit handle can name.
namespace platform::ui {

struct TableSpace {
    std::uint32_t free = 0;
    std::uint32_t total = 0;
};

constexpr std::uint32_t resource_table_entries = 0xFFFF;

TableSpace window_table_space();
TableSpace drawing_object_table_space();

}
